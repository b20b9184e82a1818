// The editable screen font and the font built from it.

#include "programs/font/font_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace drovak {
namespace {

std::string glyph(const std::string& code, const std::string& row = "#......#") {
  std::string out = "glyph " + code + " x\n";
  for (int i = 0; i < 16; ++i) out += row + "\n";
  return out;
}

std::string whole_font() {
  std::string text = "# a comment\n\n";
  for (int code = 0; code < 256; ++code) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", code);
    text += glyph(hex) + "\n";
  }
  return text;
}

TEST(FontSource, ReadsEveryGlyphRowByRow) {
  std::string text = whole_font();
  // Glyph 41 gets a row of its own.
  const std::size_t at = text.find("glyph 41 x\n") + 11;
  text.replace(at, 9, "##.#..#.\n");
  const ParsedFont parsed = parse_font(text);
  ASSERT_TRUE(parsed.font) << parsed.error;
  EXPECT_EQ((*parsed.font)[0x41 * 16], 0xD2);
  EXPECT_EQ((*parsed.font)[0x41 * 16 + 1], 0x81);
  EXPECT_EQ((*parsed.font)[255 * 16 + 15], 0x81);
}

TEST(FontSource, RefusesAMalformedFontSayingWhere) {
  const std::string full = whole_font();
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {glyph("00"), "no glyph for code 01"},
      {full + glyph("41"), "a second glyph for the same code"},
      {"glyph 4G x\n", "line 1: expected a code of two hex digits"},
      {"glif 41\n", "line 1: expected \"glyph XX\""},
      {"glyph 00 x\n########\n", "line 2: the glyph ends before its 16 rows"},
      {"glyph 00 x\n#######\n", "line 2: a row of a glyph holds 8 pixels"},
      {"glyph 00 x\n####o###\n", "line 2: a pixel is '#' (lit) or '.' (dark)"},
  };
  for (const Case& c : cases) {
    const ParsedFont parsed = parse_font(c.text);
    EXPECT_FALSE(parsed.font);
    EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error << " / wanted " << c.error;
  }
}

// The game's own font: blocks fill their part of the cell, and the line
// characters reach the cell's edges where they join the next cell.
TEST(ScreenFontData, BlocksAndLinesJoinAcrossCells) {
  const auto row = [](int code, int y) { return kScreenFont[static_cast<std::size_t>(code * 16 + y)]; };
  for (int y = 0; y < 16; ++y) {
    EXPECT_EQ(row(0xDB, y), 0xFF);                  // █
    EXPECT_EQ(row(0xDF, y), y < 8 ? 0xFF : 0x00);   // ▀
    EXPECT_EQ(row(0xDC, y), y >= 8 ? 0xFF : 0x00);  // ▄
    EXPECT_EQ(row(0xDD, y), 0xF0);                  // ▌
    EXPECT_EQ(row(0xDE, y), 0x0F);                  // ▐
    EXPECT_EQ(row(0xB3, y) & 0x10, 0x10);           // │ runs top to bottom
    EXPECT_EQ(row(0xBA, y) & 0x28, 0x28);           // ║ both lines top to bottom
  }
  EXPECT_EQ(row(0xC4, 8), 0xFF);  // ─ edge to edge
  EXPECT_EQ(row(0xCD, 7), 0xFF);  // ═
  EXPECT_EQ(row(0xCD, 9), 0xFF);
  EXPECT_EQ(row(0xC5, 8), 0xFF);  // ┼
  EXPECT_EQ(row(0xC5, 0) & 0x10, 0x10);
  // Space, code 0 and the no-break space 255 are blank; the letters are not.
  for (int y = 0; y < 16; ++y) EXPECT_EQ(row(0x20, y) | row(0x00, y) | row(0xFF, y), 0);
  for (int code = 0x21; code < 0x7F; ++code) {
    int lit = 0;
    for (int y = 0; y < 16; ++y) lit |= row(code, y);
    EXPECT_NE(lit, 0) << code;
  }
}

}  // namespace
}  // namespace drovak
