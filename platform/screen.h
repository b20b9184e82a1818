#pragma once
// The 80x25 text screen as the console model holds it and the displays show it.

#include <array>
#include <cstdint>

namespace drovak {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;
// Lines 1-24 scroll; line 25 never does.
inline constexpr int kScrollRows = kScreenRows - 1;

// The PC's sixteen text colours, by their numbers.
inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

// One character cell: a code page 437 character code and a PC attribute byte
// (bits 0-3 foreground, bits 4-6 background, bit 7 blinking).
struct Cell {
  std::uint8_t code = 32;
  std::uint8_t attr = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The three parts of an attribute byte, and the byte made of them.
constexpr int foreground_of(std::uint8_t attr) { return attr & 0x0F; }
constexpr int background_of(std::uint8_t attr) { return (attr >> 4) & 0x07; }
constexpr bool blinks(std::uint8_t attr) { return (attr & 0x80) != 0; }
constexpr std::uint8_t attribute_of(int foreground, int background, bool blinking) {
  return static_cast<std::uint8_t>((foreground & 0x0F) | (background & 0x07) << 4 | (blinking ? 0x80 : 0));
}

// Row-major, row 0 at the top: the cell of screen row r (1..25), column c (1..80)
// is cells[(r - 1) * kScreenColumns + (c - 1)].
using CellGrid = std::array<Cell, kScreenRows * kScreenColumns>;

enum class CursorShape : std::uint8_t {
  Hidden,     // the program is writing
  Underline,  // a line is typed in overwrite mode
  Block,      // a line is typed in insert mode
};

// A set of screen rows: row r (1..25) is bit r - 1.
using RowSet = std::uint32_t;
inline constexpr RowSet kAllRows = (RowSet{1} << kScreenRows) - 1;
constexpr RowSet row_bit(int row) { return RowSet{1} << (row - 1); }

// What a display needs to show the screen: the cells and the cursor.
struct ScreenView {
  const CellGrid& cells;
  int cursor_row;     // 1..25
  int cursor_column;  // 1..81; 81 is shown in column 80
  CursorShape cursor;
  // The rows whose cells may have changed since the console last presented:
  // a display may leave the others uncompared. All, where nobody keeps count.
  RowSet changed_rows = kAllRows;
  // The rows holding text the program wrote since the last present, where
  // that text stands now (it moves up with the scrolling lines), and how many
  // times lines 1-24 scrolled meanwhile: what is new, for a display that reads
  // the screen aloud. A clear screen or a picture leaves no row written.
  RowSet written_rows = 0;
  int scrolled_lines = 0;
};

}  // namespace drovak
