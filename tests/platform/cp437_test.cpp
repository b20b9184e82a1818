/*
 * Checks the two-way mapping between the codes of code page 437 and their Unicode glyphs, and the
 * UTF-8 text given for each code. One test goes from code to glyph and back; another holds chosen
 * codes against glyphs written out by hand, which catches an error made alike in both directions.
 * The others decode the UTF-8 texts and try the reverse lookup on characters that no code shows.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>

#include "platform/utf8.h"

namespace drovak {
namespace {

TEST(Cp437, EveryCodeShowsItsOwnGlyphAndMapsBack) {
  std::set<char32_t> seen;
  // Code 0 is left out: it shows a blank as 0x20 does, so the insert would fail at 0x20, and a
  // blank maps back to 0x20, not to 0.
  for (int code = 1; code < 256; ++code) {
    const char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " shares its glyph";
    EXPECT_EQ(unicode_to_cp437(glyph), code) << "code " << code;
  }
}

TEST(Cp437, KnownGlyphs) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x03, U'\u2665'}, {0x0F, U'\u263C'}, {0x1F, U'\u25BC'},
      {0x20, U' '},      {0x41, U'A'},      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'},
      {0x9E, U'\u20A7'}, {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
      {0xD8, U'\u256A'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xDF, U'\u2580'}, {0xE1, U'\u00DF'},
      {0xEA, U'\u03A9'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437_to_unicode(c.code), c.glyph) << "code " << int{c.code};
  }
}

TEST(Cp437, EveryGlyphAsUtf8IsOneWholeCharacter) {
  for (int code = 0; code < 256; ++code) {
    const std::string_view text = cp437_to_utf8(static_cast<std::uint8_t>(code));
    const auto decoded = utf8::decode_front(text);
    ASSERT_TRUE(decoded.has_value()) << "code " << code;
    EXPECT_EQ(decoded->character, cp437_to_unicode(static_cast<std::uint8_t>(code))) << "code " << code;
    // Equal lengths mean that no bytes follow the one character decoded.
    EXPECT_EQ(decoded->length, text.size()) << "code " << code;
  }
  EXPECT_EQ(cp437_to_utf8(0x00), " ");
  EXPECT_EQ(cp437_to_utf8('A'), "A");
  EXPECT_EQ(cp437_to_utf8(0x82), "\xC3\xA9");
  EXPECT_EQ(cp437_to_utf8(0xCD), "\xE2\x95\x90");
  EXPECT_EQ(cp437_to_utf8(0xFF), "\xC2\xA0");
}

// A glyph can map to a code that shows another one: U+2126 gives 0xEA, which itself shows U+03A9.
// Having no code differs from having code 0, so U'\0' gives 0x00 but a newline gives nullopt.
TEST(Cp437, ReverseLookupOfBlanksLookAlikesAndStrangers) {
  struct Case {
    char32_t glyph;
    std::optional<std::uint8_t> code;
  };
  const Case cases[] = {
      {U' ', 0x20},
      {U'\0', 0x00},
      {U'\u00A0', 0xFF},
      {U'\u03B2', 0xE1},
      {U'\u03BC', 0xE6},
      {U'\u2126', 0xEA},
      {U'\u2208', 0xEE},
      {U'\u2211', 0xE4},
      {U'\u2205', 0xED},
      {U'\n', std::nullopt},
      {U'\x1B', std::nullopt},
      {U'\u00C0', std::nullopt},
      {U'\u4E00', std::nullopt},
      {U'\uFFFD', std::nullopt},
      {U'\U0001F600', std::nullopt},
      {U'\U0010FFFF', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unicode_to_cp437(c.glyph), c.code) << "U+" << std::hex << std::uint32_t{c.glyph};
  }
}

}  // namespace
}  // namespace drovak
