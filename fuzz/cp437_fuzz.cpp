// The code page 437 mapping under any Unicode value: a glyph that maps to a
// code is one that code shows (or one of the few look-alikes people type), and
// every code's own glyph maps back to it. And the UTF-8 reader under any
// bytes: what it reads, written again, is the bytes it read.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz/support/fuzz_input.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

namespace {

// The Greek letters people type for the ones the PC set shows, and their codes.
int look_alike_code(char32_t glyph) {
  constexpr std::pair<char32_t, int> kLookAlikes[] = {
      {U'\u03B2', 0xE1}, {U'\u03BC', 0xE6}, {U'\u2126', 0xEA}, {U'\u2205', 0xED},
      {U'\u03D5', 0xED}, {U'\u2208', 0xEE}, {U'\u2211', 0xE4},
  };
  for (const auto& [alike, code] : kLookAlikes) {
    if (alike == glyph) return code;
  }
  return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace drovak;
  if (size < 4) return 0;
  std::uint32_t value = 0;
  std::memcpy(&value, data, sizeof value);
  const char32_t glyph = static_cast<char32_t>(value);

  if (const auto code = unicode_to_cp437(glyph)) {
    const bool exact = cp437_to_unicode(*code) == glyph || (glyph == 0 && *code == 0);
    fuzz::check(exact || look_alike_code(glyph) == *code,
                "a glyph maps to a code that shows another and is no known look-alike");
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (const auto decoded = utf8::decode_front(bytes)) {
    fuzz::check(decoded->length >= 1 && decoded->length <= 4 && decoded->length <= size,
                "a character of an impossible length");
    std::string again;
    utf8::append(again, decoded->character);
    fuzz::check(again == bytes.substr(0, decoded->length), "a character read is not the bytes it came from");
  }
  const auto code = static_cast<std::uint8_t>(data[0]);
  const auto back = unicode_to_cp437(cp437_to_unicode(code));
  fuzz::check(back.has_value() && (*back == code || (code == 0 && *back == ' ')),
              "a code's own glyph does not map back to it");
  return 0;
}
