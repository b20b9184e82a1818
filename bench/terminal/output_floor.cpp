/*
 * Prices each console screen as the bytes of glyphs and escape sequences needed to reach it from
 * the one before, without sending anything. next() tries a plain repaint and scrolls of 1 to 23
 * lines, and diff_cost walks the differing cells, adding a move, a colour change and a glyph for
 * each. State carries the cursor and pen along, so what one cell leaves behind sets the price of
 * the next. The screen, state and cursor shape are kept between calls, so views must come in the
 * order they are presented.
 */
#include "bench/terminal/output_floor.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/cp437.h"

namespace drovak::bench {
namespace {

constexpr int kScrollRows = kScreenRows - 1;  // lines 1-24 scroll; line 25 never does
// A quarter of the maximum, so that adding ordinary costs to it cannot wrap round to a small
// number.
constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max() / 4;

std::size_t digits(int n) { return std::to_string(n).size(); }

bool blank(const Cell& cell) { return cell.code == ' ' || cell.code == 0; }
// Bits 0-3 are the foreground, bits 4-6 the background: 0x1E gives 14 on 1. Bit 7 counts for
// neither.
int fg_of(const Cell& cell) { return cell.attr & 15; }
int bg_of(const Cell& cell) { return (cell.attr >> 4) & 7; }

// What the player sees: a blank shows only its background.
bool looks_same(const Cell& a, const Cell& b) {
  if (blank(a) || blank(b)) return blank(a) && blank(b) && bg_of(a) == bg_of(b);
  return a.code == b.code && (a.attr & 0x7F) == (b.attr & 0x7F);
}

const Cell& at(const CellGrid& grid, int row, int column) {
  return grid[static_cast<std::size_t>(row * kScreenColumns + column)];
}

std::size_t glyph_bytes(const Cell& cell) { return cp437_to_utf8(cell.code).size(); }

// Moving along one row from `from` (-1: unknown) to `to`.
std::size_t horizontal_cost(int from, int to) {
  if (from == to) return 0;
  // Both forms are absolute, so they also work from an unknown column; the relative ones below
  // need a known start. Column 9 is ESC [ 10 G, 5 bytes.
  std::size_t best = to == 0 ? 1 : 3 + digits(to + 1);  // CR, or CHA
  if (from >= 0 && to > from) best = std::min(best, to - from == 1 ? 3 : 3 + digits(to - from));
  if (from >= 0 && to < from) {
    auto n = static_cast<std::size_t>(from - to);
    // From column 20 to 17, three backspaces (3) beat CUB (4) and CHA (5).
    best = std::min({best, n, 3 + digits(from - to)});  // backspaces, or CUB
  }
  return best;
}

std::size_t rgb_parameter(int pc_colour) {
  // Black too: 38;2;0;0;0, the palette's colour 0 being the theme's.
  std::uint32_t rgb = pc_to_rgb(pc_colour);
  // The 5 is the "38;2;" prefix and each 1 a semicolon: black is 5+1+1+1+1+1 = 10 bytes.
  return 5 + digits(static_cast<int>(rgb >> 16)) + 1 + digits(static_cast<int>((rgb >> 8) & 255)) + 1 +
         digits(static_cast<int>(rgb & 255));
}

// 38;5;N or 48;5;N: the fixed colour nearest the PC's.
std::size_t fixed_parameter(int pc_colour) { return 5 + digits(pc_to_fixed_colour(pc_colour)); }

}  // namespace

std::size_t OutputFloor::colour_cost(const Pen& from, int fg, int bg) const {
  std::size_t length = 0;
  int parameters = 0;
  auto add = [&](std::size_t n) {
    length += n;
    ++parameters;
  };
  if (fg >= 0 && fg != from.fg) {
    switch (depth_) {
      case ColourDepth::Sixteen: add(2); break;
      case ColourDepth::Cube: add(fixed_parameter(fg)); break;
      case ColourDepth::Direct: add(rgb_parameter(fg)); break;
      case ColourDepth::Eight:
        // Colours 8-15 are the base colour plus bold, so hue and bold are charged apart: 7 to 15
        // sends only "1", 12 to 2 sends both. An unknown pen needs both.
        if (from.fg < 0 || (from.fg & 7) != (fg & 7)) add(2);
        if (from.fg < 0 || (from.fg >= 8) != (fg >= 8)) add(fg >= 8 ? 1 : 2);  // 1 or 22
        break;
    }
  }
  if (bg != from.bg) {
    add(depth_ == ColourDepth::Direct ? rgb_parameter(bg) : depth_ == ColourDepth::Cube ? fixed_parameter(bg) : 2);
  }
  // ESC, [ and m make 3, with a semicolon between parameters: two of 2 bytes each cost 3+4+1 = 8.
  return parameters == 0 ? 0 : 3 + length + static_cast<std::size_t>(parameters - 1);
}

std::size_t OutputFloor::move_cost(const State& from, int row, int column) {
  if (from.row == row && from.column == column) return 0;
  // Home is ESC [ H, and column 0 needs no column parameter: row 9, column 19 costs 3+2+1+2 = 8,
  // row 9, column 0 only 5.
  std::size_t best = row == 0 && column == 0 ? 3 : 3 + digits(row + 1) + (column == 0 ? 0 : 1 + digits(column + 1));
  if (from.row == row) return std::min(best, horizontal_cost(from.column, column));
  if (from.row >= 0) {
    int n = std::abs(row - from.row);
    // Down: line feeds (the column stays) or CUD; up: RI or CUU.
    std::size_t jump = 3 + digits(n);
    std::size_t vertical = row > from.row ? std::min(static_cast<std::size_t>(n), jump) : n == 1 ? 2 : jump;
    best = std::min(best, vertical + horizontal_cost(from.column, column));
  }
  return std::min(best, 3 + digits(row + 1) + horizontal_cost(from.column, column));  // VPA
}

std::size_t OutputFloor::diff_cost(const CellGrid& shown, const CellGrid& next, State& state) const {
  std::size_t cost = 0;
  // Takes the state as an argument so that rival ways of finishing a row can each run on their own
  // copy.
  auto write = [&](State& s, int row, int column) {
    const Cell& cell = at(next, row, column);
    std::size_t move = move_cost(s, row, column);
    // Bridging a short gap: its glyphs already stand there in the pen's colours.
    if (s.row == row && s.column >= 0 && column > s.column && column - s.column <= 8) {
      std::size_t bridge = 0;
      for (int c = s.column; c < column && bridge < kNever; ++c) {
        const Cell& gap = at(next, row, c);
        bool fits = bg_of(gap) == s.pen.bg && (blank(gap) || fg_of(gap) == s.pen.fg);
        // One cell in other colours rules the bridge out: kNever ends the loop and loses the
        // comparison below.
        bridge = fits ? bridge + glyph_bytes(gap) : kNever;
      }
      move = std::min(move, bridge);
    }
    int fg = blank(cell) ? -1 : fg_of(cell);
    std::size_t total = move + colour_cost(s.pen, fg, bg_of(cell)) + glyph_bytes(cell);
    if (fg >= 0) s.pen.fg = fg;
    s.pen.bg = bg_of(cell);
    s.row = row;
    // After the last column the cursor's place is not relied on, so the next move must set the
    // column absolutely.
    s.column = column + 1 == kScreenColumns ? -1 : column + 1;
    return total;
  };
  for (int row = 0; row < kScreenRows; ++row) {
    int tail = kScreenColumns;  // the row ends in blanks of one background from here
    while (tail > 0 && blank(at(next, row, tail - 1)) &&
           bg_of(at(next, row, tail - 1)) == bg_of(at(next, row, kScreenColumns - 1))) {
      --tail;
    }
    int first_changed_in_tail = -1;
    for (int c = 0; c < kScreenColumns; ++c) {
      if (looks_same(at(shown, row, c), at(next, row, c))) continue;
      if (c >= tail) {
        first_changed_in_tail = c;
        break;
      }
      cost += write(state, row, c);
    }
    if (first_changed_in_tail < 0) continue;
    // The tail is priced twice from the same start, cell by cell and as one erase; only the
    // winner's state is kept, and a tie goes to writing.
    State one_by_one = state;
    std::size_t written = 0;
    for (int c = first_changed_in_tail; c < kScreenColumns; ++c) {
      if (!looks_same(at(shown, row, c), at(next, row, c))) written += write(one_by_one, row, c);
    }
    State erased = state;
    int bg = bg_of(at(next, row, kScreenColumns - 1));
    // The last 3 is ESC [ K. It fills with the pen's background, so that must be set first, and it
    // leaves the cursor where it was.
    std::size_t erase = move_cost(erased, row, first_changed_in_tail) + colour_cost(erased.pen, -1, bg) + 3;
    erased.row = row;
    erased.column = first_changed_in_tail;
    erased.pen.bg = bg;
    if (erase < written) {
      cost += erase;
      state = erased;
    } else {
      cost += written;
      state = one_by_one;
    }
  }
  return cost;
}

std::size_t OutputFloor::next(const ScreenView& view) {
  const CellGrid& cells = view.cells;
  // The view counts from 1, State from 0.
  int cursor_row = std::clamp(view.cursor_row, 1, kScreenRows) - 1;
  int cursor_column = std::clamp(view.cursor_column, 1, kScreenColumns) - 1;
  if (!have_shown_) {
    shown_ = cells;
    have_shown_ = true;
    state_ = State{};
    cursor_ = view.cursor;
    return 0;
  }
  std::size_t best = kNever;
  State best_state;
  for (int by = 0; by < kScrollRows; ++by) {
    CellGrid base = shown_;
    State state = state_;
    std::size_t cost = 0;
    if (by > 0) {
      std::copy(shown_.begin() + by * kScreenColumns, shown_.begin() + kScrollRows * kScreenColumns, base.begin());
      std::fill(base.begin() + (kScrollRows - by) * kScreenColumns, base.begin() + kScrollRows * kScreenColumns,
                Cell{' ', 0x07});
      // Lines come in blank in the pen's background: black.
      cost += move_cost(state, kScrollRows - 1, std::max(state.column, 0)) + colour_cost(state.pen, -1, 0) +
              std::min<std::size_t>(static_cast<std::size_t>(by), 3 + digits(by));
      state.row = kScrollRows - 1;
      state.column = std::max(state.column, 0);
      state.pen.bg = 0;
    }
    // Costs only grow, so a scroll already as dear as the best total cannot win.
    if (cost >= best) continue;
    cost += diff_cost(base, cells, state);
    if (view.cursor != CursorShape::Hidden) {
      cost += move_cost(state, cursor_row, cursor_column);
      state.row = cursor_row;
      state.column = cursor_column;
    }
    if (cost < best) {
      best = cost;
      // The next view starts from the cursor and pen the cheapest way leaves.
      best_state = state;
    }
  }
  bool was_hidden = cursor_ == CursorShape::Hidden;
  bool hidden = view.cursor == CursorShape::Hidden;
  if (was_hidden != hidden) best += 6;                              // CSI ? 25 h or l
  if (!hidden && !was_hidden && view.cursor != cursor_) best += 5;  // CSI n SP q
  if (!hidden && was_hidden && view.cursor == CursorShape::Block) best += 5;
  shown_ = cells;
  state_ = best_state;
  cursor_ = view.cursor;
  return best;
}

}  // namespace drovak::bench
