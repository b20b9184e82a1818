#pragma once
// The text screen as pixels, the way a PC's display adapter draws it: 80x25
// cells of 8x16 pixels from the screen font, in the PC's sixteen colours,
// blinking characters hidden in the blink's off phase, and the cursor as
// lines of the cell's foreground colour (an underline, or the lower half of
// the cell in insert mode).

#include <array>
#include <cstdint>
#include <vector>

#include "platform/pc_palette.h"
#include "platform/screen.h"
#include "platform/screen_font.h"

namespace drovak {

// The cursor's pixel rows within a cell.
inline constexpr int kUnderlineTop = 13;
inline constexpr int kUnderlineBottom = 14;
inline constexpr int kBlockTop = 8;
inline constexpr int kBlockBottom = 15;

class ScreenPixels {
 public:
  static constexpr int kWidth = kScreenColumns * kGlyphWidth;  // 640
  static constexpr int kHeight = kScreenRows * kGlyphHeight;   // 400

  explicit ScreenPixels(const ScreenFont& font);

  // Draws the cell at row 1..25, column 1..80. `text_shown` is false in the
  // blink's off phase, which hides a blinking character; `cursor` is the
  // cursor drawn over the cell (Hidden for none).
  void paint(int row, int column, Cell cell, bool text_shown, CursorShape cursor);

  // RGBA bytes, row by row, as a canvas's ImageData holds them.
  const std::uint8_t* rgba() const { return reinterpret_cast<const std::uint8_t*>(pixels_.data()); }
  // One pixel as 0xRRGGBB.
  std::uint32_t at(int x, int y) const;

 private:
  const ScreenFont& font_;
  std::vector<std::array<std::uint8_t, 4>> pixels_;
};

}  // namespace drovak
