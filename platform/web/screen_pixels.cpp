/*
 * Draws text cells one at a time into a 640x400 RGBA buffer. No cell, blink phase or cursor is
 * remembered here: each paint overwrites all 128 pixels of its cell, so the caller passes the full
 * state every time, and repainting without a cursor is what erases one.
 */
#include "platform/web/screen_pixels.h"

namespace drovak {
namespace {

std::array<std::uint8_t, 4> rgba_of(std::uint32_t rgb) {
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
          0xFF};
}

}  // namespace

ScreenPixels::ScreenPixels(const ScreenFont& font)
    : font_(font), pixels_(static_cast<std::size_t>(kWidth) * kHeight, rgba_of(0)) {}

void ScreenPixels::paint(int row, int column, Cell cell, bool text_shown, CursorShape cursor) {
  const auto foreground = rgba_of(kPcRgb[static_cast<std::size_t>(foreground_of(cell.attr))]);
  const auto background = rgba_of(kPcRgb[static_cast<std::size_t>(background_of(cell.attr))]);
  const bool hidden = blinks(cell.attr) && !text_shown;
  const int top = cursor == CursorShape::Block ? kBlockTop : kUnderlineTop;
  const int bottom = cursor == CursorShape::Block ? kBlockBottom : kUnderlineBottom;
  const int x0 = (column - 1) * kGlyphWidth;
  const int y0 = (row - 1) * kGlyphHeight;
  for (int y = 0; y < kGlyphHeight; ++y) {
    // A hidden character becomes empty glyph rows, leaving plain background, while the cursor's
    // rows are still drawn over it.
    const std::uint8_t bits = hidden ? 0 : font_[static_cast<std::size_t>(cell.code * kGlyphHeight + y)];
    const bool cursor_row = cursor != CursorShape::Hidden && y >= top && y <= bottom;
    auto* line = &pixels_[static_cast<std::size_t>(y0 + y) * kWidth + static_cast<std::size_t>(x0)];
    for (int x = 0; x < kGlyphWidth; ++x) {
      // The high bit is the leftmost pixel: x 0 tests bit 7, x 7 tests bit 0.
      const bool lit = cursor_row || ((bits >> (kGlyphWidth - 1 - x)) & 1) != 0;
      line[x] = lit ? foreground : background;
    }
  }
}

std::uint32_t ScreenPixels::at(int x, int y) const {
  const auto& p = pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

}  // namespace drovak
