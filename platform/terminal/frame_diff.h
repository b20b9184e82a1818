#pragma once
// The terminal display's pure part: from what the terminal shows, as far as it
// is known (the front buffer), and the console's next screen (the back buffer),
// the bytes that turn one into the other with the terminal's own capabilities:
// only the cells that look different, the cheapest cursor move and colour
// change before each, an erase where a row ends in blanks, scrolls of lines
// 1-24 as scrolls, and the cursor's place, visibility and shape. Nothing is
// written: the bytes are returned, to go out in one write.
//
// It counts on the terminal's output modes that the display sets: no newline
// translation (LF moves down and keeps the column).

#include <array>
#include <optional>
#include <string>

#include "platform/screen.h"
#include "platform/terminal/terminal_capabilities.h"

namespace drovak {

// The colour state the terminal writes with, in the terminal's own colour
// values (palette.h). kUnknown: anything; kDefault: the terminal's own colour.
struct Pen {
  static constexpr int kUnknown = -1;
  static constexpr int kDefault = -2;
  int fg = kUnknown;
  int bg = kUnknown;
  int bold = kUnknown;  // 0 or 1
};

constexpr std::array<int, kScreenRows * kScreenColumns> unknown_foregrounds() {
  std::array<int, kScreenRows * kScreenColumns> held{};
  held.fill(Pen::kUnknown);
  return held;
}

// What the terminal shows, as far as the display knows.
struct ShownScreen {
  CellGrid cells{};
  std::array<bool, kScreenRows * kScreenColumns> known{};  // false: anything may stand there
  // The foreground each cell was written or erased in, as a pen's: a blank
  // does not show it, but many terminals draw the cursor in it.
  std::array<int, kScreenRows* kScreenColumns> foreground = unknown_foregrounds();
  int row = -1;     // the cursor, from 0; -1 unknown
  int column = -1;  // -1 unknown, and after the last column is written (the wrap is pending)
  Pen pen;
  int alternate = -1;                 // the alternate character set: 0 off, 1 on, -1 unknown
  bool scroll_region = false;         // lines 1-24 scroll, line 25 stays
  std::optional<CursorShape> cursor;  // the visibility last set
  std::optional<CursorShape> style;   // the shape last set (DECSCUSR)
  // Every row shows the last frame rendered, exactly: set by render_frame,
  // cleared by anything else that writes the screen.
  bool holds_last_frame = false;

  // After anything that leaves the screen's contents and modes unknown; the
  // cursor's shape stays as it was set.
  void forget();
};

// The next screen: its cells with the blink phase already applied, and the
// cursor, from 0 (column 80 at most).
struct Frame {
  const CellGrid& cells;
  int row;
  int column;
  CursorShape cursor;
};

// True when the two cells look the same: a blank shows only its background.
bool looks_same(const Cell& a, const Cell& b);

// True when the two rows of cells are equal byte for byte. Compared here, eight
// bytes at a time, rather than by the C library's memcmp: a typed key compares
// a row or two, and the call would wake one more cold page of code.
bool same_row(const Cell* a, const Cell* b);

// The bytes that make the terminal show `frame`; `shown` follows them.
// `changed_rows`: the rows in which the frame may differ from the last one
// rendered; the others are not looked at while the terminal shows that one.
std::string render_frame(const TerminalCapabilities& caps, ShownScreen& shown, const Frame& frame,
                         RowSet changed_rows = kAllRows);

// Shortest: a frame that changes a cell or two of one row (a typed key, a
// Backspace) takes a short way of its own, with the same bytes and the same
// `shown` as the general way; General: every frame the general way.
// `took_short_way`, where given, is set to whether the short way drew it.
enum class RenderWay { Shortest, General };
std::string render_frame(const TerminalCapabilities& caps, ShownScreen& shown, const Frame& frame, RowSet changed_rows,
                         RenderWay way, bool* took_short_way = nullptr);

// The bytes that clear the whole screen and make lines 1-24 the scroll region;
// where the terminal erases in the pen's background the blanks are black and
// known, elsewhere they are still to be written.
std::string clear_for_game(const TerminalCapabilities& caps, ShownScreen& shown);

}  // namespace drovak
