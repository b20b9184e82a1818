// The screen drawn in pixels: the font's glyphs, the PC's palette, blinking
// and the cursor.

#include "platform/web/screen_pixels.h"

#include <gtest/gtest.h>

#include <tuple>

namespace drovak {
namespace {

// A font in which each glyph's row r lights the pixels of the bits of the code
// and the row, so that any misplaced row or column shows.
ScreenFont test_font() {
  ScreenFont font{};
  for (int code = 0; code < 256; ++code) {
    for (int row = 0; row < kGlyphHeight; ++row) {
      font[static_cast<std::size_t>(code * kGlyphHeight + row)] = static_cast<std::uint8_t>(code ^ (row * 17));
    }
  }
  return font;
}

TEST(ScreenPixels, DrawsTheGlyphInItsColoursAtItsCell) {
  const ScreenFont font = test_font();
  ScreenPixels pixels(font);
  const Cell cell{0x5A, 0x1E};  // yellow on blue
  pixels.paint(25, 80, cell, true, CursorShape::Hidden);
  for (int y = 0; y < kGlyphHeight; ++y) {
    const std::uint8_t bits = font[static_cast<std::size_t>(0x5A * kGlyphHeight + y)];
    for (int x = 0; x < kGlyphWidth; ++x) {
      const bool lit = ((bits >> (7 - x)) & 1) != 0;
      EXPECT_EQ(pixels.at(79 * 8 + x, 24 * 16 + y), lit ? 0xFFFF55u : 0x0000AAu) << x << "," << y;
    }
  }
  // The cells around it are untouched (black).
  EXPECT_EQ(pixels.at(79 * 8 - 1, 24 * 16), 0x000000u);
  EXPECT_EQ(pixels.at(79 * 8, 24 * 16 - 1), 0x000000u);
}

TEST(ScreenPixels, ThePcPaletteHasBrownNotDarkYellow) {
  // The PC's sixteen colours as its display showed them, written out here
  // rather than read back from the table the code draws with.
  constexpr std::uint32_t kShown[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  const ScreenFont font = test_font();
  ScreenPixels pixels(font);
  for (int colour = 0; colour < 16; ++colour) {
    // Foreground `colour` on background `colour` % 8 + 1: every lit and dark pixel.
    const int background = colour % 8 == 7 ? 0 : colour % 8 + 1;
    pixels.paint(1, 1, Cell{0xA5, static_cast<std::uint8_t>(background << 4 | colour)}, true, CursorShape::Hidden);
    const std::uint8_t bits = font[0xA5 * kGlyphHeight];
    for (int x = 0; x < 8; ++x) {
      const bool lit = ((bits >> (7 - x)) & 1) != 0;
      EXPECT_EQ(pixels.at(x, 0), lit ? kShown[colour] : kShown[background]) << "colour " << colour << " x " << x;
    }
  }
  // Bit 7 is blinking, not a bright background: background 4 is red.
  pixels.paint(1, 1, Cell{0x00, 0xC0}, true, CursorShape::Hidden);
  const std::uint8_t bits = font[0];
  for (int x = 0; x < 8; ++x) {
    if (((bits >> (7 - x)) & 1) == 0) {
      EXPECT_EQ(pixels.at(x, 0), 0xAA0000u);
    }
  }
}

TEST(ScreenPixels, BlinkingCharactersHideInTheOffPhaseOnly) {
  const ScreenFont font = test_font();
  ScreenPixels pixels(font);
  const Cell blinking{0xFF, 0x8F};  // white, blinking, on black
  pixels.paint(3, 3, blinking, false, CursorShape::Hidden);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pixels.at(16 + x, 32 + y), 0x000000u);
  }
  pixels.paint(3, 3, blinking, true, CursorShape::Hidden);
  EXPECT_EQ(pixels.at(16, 32), 0xFFFFFFu);  // 0xFF ^ 0 lights the whole first row
  // A character that does not blink stays in the off phase.
  pixels.paint(4, 4, Cell{0xFF, 0x0F}, false, CursorShape::Hidden);
  EXPECT_EQ(pixels.at(24, 48), 0xFFFFFFu);
}

TEST(ScreenPixels, TheCursorIsAnUnderlineOrTheLowerHalfInTheForegroundColour) {
  const ScreenFont blank{};
  ScreenPixels pixels(blank);
  const Cell cell{' ', 0x0E};
  for (const auto& [shape, top, bottom] : {std::tuple{CursorShape::Underline, kUnderlineTop, kUnderlineBottom},
                                           std::tuple{CursorShape::Block, kBlockTop, kBlockBottom}}) {
    pixels.paint(2, 2, cell, true, shape);
    for (int y = 0; y < 16; ++y) {
      const bool lit = y >= top && y <= bottom;
      for (int x = 0; x < 8; ++x) EXPECT_EQ(pixels.at(8 + x, 16 + y), lit ? 0xFFFF55u : 0u) << y;
    }
  }
  EXPECT_LT(kUnderlineBottom - kUnderlineTop, 3);
  EXPECT_EQ(kBlockBottom - kBlockTop + 1, 8);
}

}  // namespace
}  // namespace drovak
