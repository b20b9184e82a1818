#pragma once
// The 80x25 text screen as the console model holds it and the displays show it.

#include <array>
#include <cstdint>

namespace drovak {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// One character cell: a code page 437 character code and a PC attribute byte
// (bits 0-3 foreground, bits 4-6 background, bit 7 blinking).
struct Cell {
  std::uint8_t code = 32;
  std::uint8_t attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Row-major, row 0 at the top: the cell of screen row r (1..25), column c (1..80)
// is cells[(r - 1) * kScreenColumns + (c - 1)].
using CellGrid = std::array<Cell, kScreenRows * kScreenColumns>;

enum class CursorShape : std::uint8_t {
  Hidden,     // the program is writing
  Underline,  // a line is typed in overwrite mode
  Block,      // a line is typed in insert mode
};

// What a display needs to show the screen: the cells and the cursor.
struct ScreenView {
  const CellGrid& cells;
  int cursor_row;     // 1..25
  int cursor_column;  // 1..81; 81 is shown in column 80
  CursorShape cursor;
};

}  // namespace drovak
