// drovak-picture-builder: turns a picture's editable layers into a ScreenImage
// file, and shows a ScreenImage file in a terminal.
//
//   drovak-picture-builder STEM OUTPUT   reads STEM.txt, STEM.fg, STEM.bg, writes OUTPUT
//   drovak-picture-builder --ansi FILE   writes FILE's screen as ANSI-coloured text
//   drovak-picture-builder --palette     writes the sixteen colours as RRGGBB, one a line,
//                                        in the terminal's order (for render-png.sh)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "console/picture/screen_image.h"
#include "platform/pc_palette.h"
#include "programs/pictures/picture_source.h"

namespace {

constexpr const char* kUsage =
    "usage: drovak-picture-builder STEM OUTPUT | drovak-picture-builder --ansi FILE | "
    "drovak-picture-builder --palette";

int fail(const std::string& message) {
  std::cerr << "drovak-picture-builder: " << message << '\n';
  return 1;
}

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream contents;
  contents << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return contents.str();
}

int build(const std::string& stem, const std::filesystem::path& output) {
  std::string layers[3];
  const char* suffixes[3] = {".txt", ".fg", ".bg"};
  for (int i = 0; i < 3; ++i) {
    std::optional<std::string> text = read_file(stem + suffixes[i]);
    if (!text) return fail("cannot read " + stem + suffixes[i]);
    layers[i] = std::move(*text);
  }
  const drovak::ParsedPicture picture = drovak::parse_picture({layers[0], layers[1], layers[2]});
  if (!picture.cells) return fail(stem + ": " + picture.error);

  // Written beside the output and renamed over it, so that a failed build
  // never leaves a half-written picture for the game to load.
  const std::vector<std::uint8_t> file = drovak::screen_image_file(*picture.cells);
  const std::filesystem::path partial = output.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) return fail("cannot write " + partial.string());
  }
  std::error_code error;
  std::filesystem::rename(partial, output, error);
  if (error) return fail("cannot write " + output.string() + ": " + error.message());
  return 0;
}

int show(const std::filesystem::path& path) {
  const std::optional<std::string> text = read_file(path);
  if (!text) return fail("cannot read " + path.string());
  const std::vector<std::uint8_t> bytes(text->begin(), text->end());
  const auto header = drovak::read_screen_image_header(bytes);
  if (!header) return fail(path.string() + ": shorter than a picture header");
  drovak::CellGrid cells;
  cells.fill(drovak::Cell{' ', 7});
  const std::size_t held = bytes.size() - drovak::kScreenImageHeaderBytes;
  drovak::copy_screen_data(std::span<const std::uint8_t>(bytes).subspan(
                               drovak::kScreenImageHeaderBytes, std::min<std::size_t>(held, header->data_length)),
                           cells);
  std::cout << drovak::ansi_picture(cells);
  return std::cout.good() ? 0 : 1;
}

// The colours the ANSI text of --ansi asks for, in the terminal's numbering.
int palette() {
  for (int ansi = 0; ansi < 16; ++ansi) {
    // The PC-to-terminal swap is its own inverse.
    std::printf("%06X\n", static_cast<unsigned>(drovak::kPcRgb[static_cast<std::size_t>(drovak::ansi_of_pc(ansi))]));
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--palette") return palette();
  if (args.size() != 2) return fail(kUsage);
  if (args[0] == "--ansi") return show(args[1]);
  if (args[0].starts_with("-")) return fail(kUsage);
  return build(args[0], args[1]);
}
