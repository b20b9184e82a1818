// drovak-font-builder: turns the editable screen font into the 4096 bytes of
// the bitmap font and a C++ source that holds them.
//
//   drovak-font-builder SOURCE.txt FONT.bin FONT.cpp

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "programs/font/font_source.h"

namespace {

int fail(const std::string& message) {
  std::cerr << "drovak-font-builder: " << message << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return fail("usage: drovak-font-builder SOURCE.txt FONT.bin FONT.cpp");
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) return fail(std::string("cannot read ") + argv[1]);
  std::ostringstream text;
  text << in.rdbuf();
  const drovak::ParsedFont parsed = drovak::parse_font(text.str());
  if (!parsed.font) return fail(std::string(argv[1]) + ": " + parsed.error);

  std::ofstream bin(argv[2], std::ios::binary);
  bin.write(reinterpret_cast<const char*>(parsed.font->data()), static_cast<std::streamsize>(parsed.font->size()));
  std::ofstream cpp(argv[3], std::ios::binary);
  cpp << drovak::font_cpp_source(*parsed.font);
  if (!bin.flush() || !cpp.flush()) return fail("cannot write the font files");
  return 0;
}
