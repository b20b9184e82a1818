#pragma once
// What must hold of the console's screen at every moment the player can see
// it, checked by the soak test and the fuzz targets alike. Header only, so the
// fuzz build (which builds no tests) can use it too.

#include <cstddef>
#include <string>

#include "platform/screen.h"

namespace drovak::checks {

// The attribute of a colour number as the console writes it: bits 0-3 the
// colour, bit 7 blinking, and never a background (bits 4-6).
inline bool is_written_attribute(std::uint8_t attr) { return background_of(attr) == kBlack; }

// An empty text when the view holds; else what is wrong with it.
inline std::string screen_fault(const ScreenView& view) {
  if (view.cursor_row < 1 || view.cursor_row > kScreenRows) {
    return "cursor row " + std::to_string(view.cursor_row) + " outside 1..25";
  }
  if (view.cursor_column < 1 || view.cursor_column > kScreenColumns + 1) {
    return "cursor column " + std::to_string(view.cursor_column) + " outside 1..81";
  }
  for (std::size_t i = 0; i < view.cells.size(); ++i) {
    if (!is_written_attribute(view.cells[i].attr)) {
      return "attribute " + std::to_string(view.cells[i].attr) + " with a background at row " +
             std::to_string(i / kScreenColumns + 1) + ", column " + std::to_string(i % kScreenColumns + 1);
    }
  }
  return {};
}

// The text of one screen row (1..25), one byte per cell.
inline std::string row_text(const CellGrid& cells, int row) {
  std::string text;
  for (int column = 0; column < kScreenColumns; ++column) {
    text += static_cast<char>(cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column)].code);
  }
  return text;
}

}  // namespace drovak::checks
