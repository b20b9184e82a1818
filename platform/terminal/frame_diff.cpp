#include "platform/terminal/frame_diff.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

// The functions a typed key's echo runs through are marked hot: the compiler
// keeps them together, so that a key wakes few cold lines and pages of code
// (on a processor that has run other programs since, that is most of an
// echo's time, more than the instructions).

namespace drovak {
namespace {

constexpr int kLastScrollRow = kScrollRows - 1;
constexpr int kLastColumn = kScreenColumns - 1;
constexpr int kBridgeLongest = 8;  // gaps rewritten instead of jumped over, at most
// What a scroll costs beyond its cells, about: the move to line 24, the line feeds.
constexpr int kScrollOverhead = 6;

bool blank(const Cell& cell) { return cell.code == ' ' || cell.code == 0; }
[[gnu::hot]] inline bool same_look(const Cell& a, const Cell& b) {
  if (blank(a) || blank(b)) return blank(a) && blank(b) && ((a.attr ^ b.attr) & 0x70) == 0;
  return a.code == b.code && ((a.attr ^ b.attr) & 0x7F) == 0;
}
int pc_fg(const Cell& cell) { return cell.attr & 15; }
int pc_bg(const Cell& cell) { return (cell.attr >> 4) & 7; }
std::size_t index_of(int row, int column) { return static_cast<std::size_t>(row * kScreenColumns + column); }

// Cells are compared four at a time as eight bytes wherever they may be equal
// byte for byte: an echoed key changes a cell or two of a row, and comparing
// every other cell by its look was a quarter of that key's work.
static_assert(sizeof(Cell) == 2 && std::is_trivially_copyable_v<Cell> && sizeof(bool) == 1);
[[gnu::hot]] std::uint64_t four_cells(const Cell* cells) {
  std::uint64_t word = 0;
  std::memcpy(&word, cells, sizeof word);
  return word;
}

// The first cell from `i` on (before `end`) whose bytes differ between `a` and `b`.
[[gnu::hot]] std::size_t next_unequal(const Cell* a, const Cell* b, std::size_t i, std::size_t end) {
  while (i + 4 <= end && four_cells(a + i) == four_cells(b + i)) i += 4;
  while (i < end && a[i] == b[i]) ++i;
  return i;
}

void keep_shorter(std::string& best, std::string candidate) {
  if (candidate.size() < best.size()) best = std::move(candidate);
}

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The parameters of a plain SGR sequence, CSI digits and semicolons m; empty
// when it is anything else (or has none: CSI m resets, and an empty
// parameter beside others is not read alike everywhere).
std::string_view sgr_parameters(std::string_view sequence) {
  if (sequence.size() < 4 || sequence.substr(0, 2) != "\x1b[" || sequence.back() != 'm') return {};
  std::string_view parameters = sequence.substr(2, sequence.size() - 3);
  for (char c : parameters) {
    if ((c < '0' || c > '9') && c != ';') return {};
  }
  return parameters;
}

// Appends an attribute or colour string to a pen change, joined into the SGR
// sequence before it where both are plain ones: one sequence for bold, the
// foreground and the background, two bytes less each.
void append_sgr(std::string& pen_change, const std::string& sgr) {
  std::size_t last = pen_change.rfind("\x1b[");
  std::string_view next = sgr_parameters(sgr);
  if (last != std::string::npos && !next.empty() &&
      !sgr_parameters(std::string_view(pen_change).substr(last)).empty()) {
    pen_change.back() = ';';
    pen_change.append(next);
    pen_change += 'm';
    return;
  }
  pen_change += sgr;
}

// Every cell of the row from `from` on is known, eight flags at a time.
[[gnu::hot]] bool row_known(const ShownScreen& shown, std::size_t from) {
  static_assert(kScreenColumns % 8 == 0);
  constexpr std::uint64_t kAllKnown = 0x0101'0101'0101'0101ULL;
  for (std::size_t i = from; i < from + kScreenColumns; i += 8) {
    std::uint64_t known = 0;
    std::memcpy(&known, &shown.known[i], sizeof known);
    if (known != kAllKnown) return false;
  }
  return true;
}

bool uses_alternate(const TerminalCapabilities& caps) { return caps.glyphs.any_alternate(); }

// The bottom-right corner of a terminal that scrolls when it is written.
[[gnu::hot]] bool scrolling_corner(const TerminalCapabilities& caps, int row, int column) {
  return row == kScreenRows - 1 && column == kLastColumn && caps.am && !caps.xenl;
}

// Writes onto the terminal as the front buffer says it stands.
class Writer {
 public:
  // `alternate_used`: some glyph is drawn from the alternate character set
  // (looked up once a frame, not once a writer).
  Writer(const TerminalCapabilities& caps, ShownScreen& shown, std::string& out, bool alternate_used)
      : caps_(caps), shown_(shown), out_(out), alternate_used_(alternate_used) {}

  [[gnu::hot]] void move_to(int row, int column) { out_ += move(row, column); }

  // The pen that draws `cell`: its colours, and bold for the bright half on
  // a terminal of eight colours or none; a blank needs only its background,
  // unless `with_foreground`.
  [[gnu::hot]] void pen_for(const Cell& cell, bool with_foreground = false) {
    const bool any_fg = blank(cell) && !with_foreground;
    int fg = Pen::kUnknown;
    int bg = Pen::kUnknown;
    int bold = 0;
    if (caps_.colours) {
      TerminalColour colour = terminal_foreground(caps_.depth, pc_fg(cell));
      fg = colour.value;
      bold = colour.bold ? 1 : 0;
      bg = terminal_background(caps_.depth, pc_bg(cell));
    } else {
      bold = pc_fg(cell) >= 8 ? 1 : 0;
    }
    const Pen& pen = shown_.pen;
    bool bold_ok = any_fg || pen.bold == bold;
    bool fg_ok = any_fg || !caps_.colours || pen.fg == fg;
    bool bg_ok = !caps_.colours || pen.bg == bg;
    if (bold_ok && fg_ok && bg_ok) return;

    // From the pen as it stands, when bold need not go off (only a reset does that).
    std::string step;
    bool can_step = any_fg || bold == 1 || pen.bold == 0;
    if (can_step) {
      if (!bold_ok) append_sgr(step, caps_.bold);
      if (!fg_ok) append_sgr(step, with_parameters(caps_.setaf, fg));
      if (!bg_ok) append_sgr(step, with_parameters(caps_.setab, bg));
    }
    std::string reset = caps_.sgr0;
    if (bold == 1 && !any_fg) append_sgr(reset, caps_.bold);
    if (caps_.colours && !any_fg) append_sgr(reset, with_parameters(caps_.setaf, fg));
    if (caps_.colours) append_sgr(reset, with_parameters(caps_.setab, bg));
    if (can_step && step.size() <= reset.size()) {
      out_ += step;
      if (!bold_ok) shown_.pen.bold = 1;
      if (!fg_ok) shown_.pen.fg = fg;
      if (!bg_ok) shown_.pen.bg = bg;
      return;
    }
    out_ += reset;
    shown_.pen = Pen{any_fg || !caps_.colours ? Pen::kDefault : fg, caps_.colours ? bg : Pen::kDefault,
                     bold == 1 && !any_fg ? 1 : 0};
    if (!caps_.rmacs.empty() && caps_.sgr0.find(caps_.rmacs) != std::string::npos) shown_.alternate = 0;
  }

  // Writes the cell where the cursor stands.
  [[gnu::hot]] void put(int row, int column, const Cell& cell) {
    const TerminalGlyph& glyph = caps_.glyphs[cell.code];
    if (alternate_used_ && shown_.alternate != (glyph.alternate ? 1 : 0)) {
      out_ += glyph.alternate ? caps_.smacs : caps_.rmacs;
      shown_.alternate = glyph.alternate ? 1 : 0;
    }
    bool corner = scrolling_corner(caps_, row, column);
    if (corner) out_ += caps_.rmam;  // the last cell would scroll the screen without it
    out_ += glyph.text;
    if (corner) out_ += caps_.smam;
    shown_.cells[index_of(row, column)] = cell;
    shown_.known[index_of(row, column)] = true;
    shown_.foreground[index_of(row, column)] = shown_.pen.fg;
    shown_.column = column == kLastColumn ? -1 : column + 1;
  }

  // Whether the cell can be written at all (the bottom-right corner of a
  // terminal that scrolls on it needs automatic margins switched off).
  [[gnu::hot]] bool writable(int row, int column) const {
    bool corner = scrolling_corner(caps_, row, column);
    return !corner || (!caps_.rmam.empty() && !caps_.smam.empty());
  }

  [[gnu::hot]] void draw(int row, int column, const Cell& cell, bool with_foreground = false) {
    if (!writable(row, column)) return;
    // The move first: a gap may be bridged with the pen as it stands.
    move_to(row, column);
    pen_for(cell, with_foreground);
    put(row, column, cell);
  }

  // Blanks from the cursor to the end of the row, in the pen's background.
  [[gnu::hot]] void erase_to_end(int row, int column, const Cell& blank_cell, bool with_foreground = false) {
    move_to(row, column);
    pen_for(blank_cell, with_foreground);
    out_ += caps_.el;
    for (int c = column; c < kScreenColumns; ++c) {
      shown_.cells[index_of(row, c)] = blank_cell;
      shown_.known[index_of(row, c)] = true;
      shown_.foreground[index_of(row, c)] = shown_.pen.fg;
    }
  }

 private:
  // The cell already stands there and the pen as it is draws it again.
  [[gnu::hot]] bool redrawable(int row, int column) const {
    std::size_t i = index_of(row, column);
    if (!shown_.known[i]) return false;
    const Cell& cell = shown_.cells[i];
    const TerminalGlyph& glyph = caps_.glyphs[cell.code];
    if (alternate_used_ && shown_.alternate != (glyph.alternate ? 1 : 0)) return false;
    const Pen& pen = shown_.pen;
    if (caps_.colours && pen.bg != terminal_background(caps_.depth, pc_bg(cell))) return false;
    if (blank(cell)) return true;
    TerminalColour fg =
        caps_.colours ? terminal_foreground(caps_.depth, pc_fg(cell)) : TerminalColour{Pen::kDefault, pc_fg(cell) >= 8};
    return pen.bold == (fg.bold ? 1 : 0) && (!caps_.colours || pen.fg == fg.value);
  }

  // Along the cursor's row; nothing when only an absolute move can do it.
  std::optional<std::string> horizontal(int from, int to) const {
    if (from == to) return std::string{};
    std::optional<std::string> best;
    auto consider = [&](std::string candidate) {
      if (!best || candidate.size() < best->size()) best = std::move(candidate);
    };
    if (!caps_.hpa.empty()) consider(with_parameters(caps_.hpa, to));
    if (to == 0 && !caps_.cr.empty()) consider(caps_.cr);
    if (from < 0) return best;
    // A cuf1 that is a blank would overwrite the cell it passes.
    if (to - from == 1 && !caps_.cuf1.empty() && caps_.cuf1 != " ") consider(caps_.cuf1);
    if (to > from && !caps_.cuf.empty()) consider(with_parameters(caps_.cuf, to - from));
    if (to < from && from - to <= 4 && !caps_.cub1.empty()) consider(repeated(caps_.cub1, from - to));
    if (to < from && !caps_.cub.empty()) consider(with_parameters(caps_.cub, from - to));
    return best;
  }

  // Relative moves down may not cross the scroll region's bottom line (the
  // terminal stops them there, or scrolls); nothing here crosses the top line.
  std::string vertical(int from, int to) const {
    std::string best = with_parameters(caps_.vpa, to);
    auto consider = [&](std::string candidate) {
      if (best.empty() || candidate.size() < best.size()) best = std::move(candidate);
    };
    const bool across_bottom = from <= kLastScrollRow && to > kLastScrollRow;
    if (to > from && !across_bottom) {
      if (to - from <= 3 && !caps_.cud1.empty()) consider(repeated(caps_.cud1, to - from));
      if (!caps_.cud.empty()) consider(with_parameters(caps_.cud, to - from));
    } else if (to < from) {
      if (from - to <= 3 && !caps_.cuu1.empty()) consider(repeated(caps_.cuu1, from - to));
      if (!caps_.cuu.empty()) consider(with_parameters(caps_.cuu, from - to));
    }
    return best;
  }

  // A step of one cell, or to the row's start, in one byte: nothing but
  // staying put is shorter (a move with a number in it takes two bytes at
  // least), so nothing else need be formatted. An echoed key or a
  // backspace moves so.
  [[gnu::hot]] const std::string* one_byte_step(int from, int to) const {
    // In the order horizontal() weighs them, the first of equal length winning.
    if (to == 0 && caps_.cr.size() == 1) return &caps_.cr;
    if (from < 0) return nullptr;
    if (to == from + 1 && caps_.cuf1.size() == 1 && caps_.cuf1 != " ") return &caps_.cuf1;
    if (to == from - 1 && caps_.cub1.size() == 1) return &caps_.cub1;
    return nullptr;
  }

  [[gnu::hot]] std::string move(int row, int column) {
    if (shown_.row == row && shown_.column == column) return {};
    if (shown_.row == row) {
      if (const std::string* step = one_byte_step(shown_.column, column)) {
        shown_.column = column;
        return *step;
      }
    }
    std::string best = with_parameters(caps_.cup, row, column);
    if (shown_.row == row) {
      if (auto along = horizontal(shown_.column, column)) keep_shorter(best, *along);
      int from = shown_.column;
      if (from >= 0 && column > from && column - from <= kBridgeLongest) {
        bool bridgeable = true;
        std::string gap;
        for (int c = from; c < column && bridgeable; ++c) {
          bridgeable = redrawable(row, c);
          if (bridgeable) gap += caps_.glyphs[shown_.cells[index_of(row, c)].code].text;
        }
        if (bridgeable && gap.size() < best.size()) {
          best = std::move(gap);
          // Written again in the pen as it stands.
          for (int c = from; c < column; ++c) shown_.foreground[index_of(row, c)] = shown_.pen.fg;
        }
      }
    } else if (shown_.row >= 0) {
      std::string down_or_up = vertical(shown_.row, row);
      std::optional<std::string> along = horizontal(shown_.column, column);
      if (!down_or_up.empty() && along) keep_shorter(best, down_or_up + *along);
    }
    shown_.row = row;
    shown_.column = column;
    return best;
  }

  const TerminalCapabilities& caps_;
  ShownScreen& shown_;
  std::string& out_;
  bool alternate_used_;
};

[[gnu::hot]] bool differs(const ShownScreen& shown, const CellGrid& cells, std::size_t i) {
  return !shown.known[i] || !same_look(shown.cells[i], cells[i]);
}

// The first cell from `i` on (before `end`) that differs(), or `end`.
[[gnu::hot]] std::size_t next_differing(const ShownScreen& shown, const CellGrid& cells, std::size_t i,
                                        std::size_t end) {
  for (;;) {
    while (i + 4 <= end && four_cells(&shown.cells[i]) == four_cells(&cells[i])) {
      std::uint32_t known = 0;
      std::memcpy(&known, &shown.known[i], sizeof known);
      if (known != 0x0101'0101U) break;
      i += 4;
    }
    if (i == end || differs(shown, cells, i)) return i;
    ++i;
  }
}

// Rows the terminal already shows exactly as the frame has them: nothing to
// write there and nothing to count, whatever else changed. A typed key
// changes one or two rows; comparing the others a cell at a time, and looking
// for scrolls that cannot pay, was most of an echo's work.
using Settled = std::array<bool, kScreenRows>;
// Compared a row at a time as bytes: a cell is its two bytes, a known flag one.

// A row that only looks the same (blanks of another foreground, a row's end
// erased in one colour) takes the frame's cells where the terminal draws them
// with the same bytes, so that the next frame finds it equal byte for byte.
[[gnu::hot]] Settled settled_rows(const TerminalCapabilities& caps, ShownScreen& shown, const CellGrid& cells,
                                  RowSet check) {
  Settled settled{};
  for (int row = 0; row < kScreenRows; ++row) {
    if ((check & row_bit(row + 1)) == 0) {
      settled[static_cast<std::size_t>(row)] = true;
      continue;
    }
    std::size_t from = index_of(row, 0);
    bool same = row_known(shown, from);
    if (same && !same_row(&cells[from], &shown.cells[from])) {
      const std::size_t end = from + kScreenColumns;
      for (std::size_t i = next_unequal(&cells[0], &shown.cells[0], from, end); i < end && same;
           i = next_unequal(&cells[0], &shown.cells[0], i + 1, end)) {
        same = same_look(cells[i], shown.cells[i]);
      }
      for (std::size_t i = next_unequal(&cells[0], &shown.cells[0], from, end); i < end && same;
           i = next_unequal(&cells[0], &shown.cells[0], i + 1, end)) {
        const TerminalGlyph& now = caps.glyphs[shown.cells[i].code];
        const TerminalGlyph& next = caps.glyphs[cells[i].code];
        if (now.alternate == next.alternate && now.text == next.text) shown.cells[i] = cells[i];
      }
    }
    settled[static_cast<std::size_t>(row)] = same;
  }
  return settled;
}

// About what lines 1-24 would cost, in bytes, if the shown screen first
// scrolled up by `by` lines, the new lines coming in as `incoming` (nothing:
// unknown): a byte a differing cell, but a row's blank end erased at once.
int cost_after_scroll(const ShownScreen& shown, const Frame& frame, const std::array<int, kScrollRows>& tails, int by,
                      const std::optional<Cell>& incoming, int give_up_at, const Settled* skip = nullptr) {
  constexpr int kErase = 4;
  int cost = 0;
  for (int row = 0; row < kScrollRows && cost < give_up_at; ++row) {
    if (skip != nullptr && (*skip)[static_cast<std::size_t>(row)]) continue;  // costs nothing where it stands
    int in_tail = 0;
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& want = frame.cells[index_of(row, column)];
      bool same = false;
      if (row + by < kScrollRows) {
        std::size_t from = index_of(row + by, column);
        same = shown.known[from] && same_look(shown.cells[from], want);
      } else {
        same = incoming && same_look(*incoming, want);
      }
      if (same) continue;
      if (column >= tails[static_cast<std::size_t>(row)]) {
        ++in_tail;
      } else {
        ++cost;
      }
    }
    cost += std::min(in_tail, kErase);
  }
  return cost;
}

// Where each row of the frame ends in blanks of one background that one
// erase can draw (kScreenColumns: nowhere).
[[gnu::hot]] int blank_tail(const TerminalCapabilities& caps, const Frame& frame, int row) {
  const Cell& last = frame.cells[index_of(row, kLastColumn)];
  int tail = kScreenColumns;
  if (caps.bce && !caps.el.empty() && blank(last)) {
    // Four cells at a time while they are `last` byte for byte.
    const Cell four[4] = {last, last, last, last};
    const std::uint64_t four_last = four_cells(four);
    for (;;) {
      while (tail >= 4 && four_cells(&frame.cells[index_of(row, tail - 4)]) == four_last) tail -= 4;
      if (tail == 0 || !same_look(frame.cells[index_of(row, tail - 1)], last)) break;
      --tail;
    }
  }
  return tail;
}

// At least the number of cells of lines 1-24 that the frame changes, counting
// no further than `limit`: byte for byte, four cells at a time, so that a
// typed key's one cell is counted without the cost model's work.
[[gnu::hot]] int changed_cells_at_most(const ShownScreen& shown, const CellGrid& cells, const Settled& settled,
                                       int limit) {
  static_assert(kScreenColumns % 4 == 0);
  int count = 0;
  for (int row = 0; row < kScrollRows && count <= limit; ++row) {
    if (settled[static_cast<std::size_t>(row)]) continue;
    for (std::size_t i = index_of(row, 0); i < index_of(row + 1, 0) && count <= limit; i += 4) {
      std::uint64_t now = 0;
      std::uint64_t next = 0;
      std::uint32_t known = 0;
      std::memcpy(&now, &shown.cells[i], 8);
      std::memcpy(&next, &cells[i], 8);
      std::memcpy(&known, &shown.known[i], 4);
      if (now == next && known == 0x0101'0101U) continue;
      for (std::size_t j = i; j < i + 4; ++j) {
        if (!shown.known[j] || std::memcmp(&shown.cells[j], &cells[j], sizeof(Cell)) != 0) ++count;
      }
    }
  }
  return count;
}

// Scrolls lines 1-24 when the new screen is mostly the shown one moved up.
// Whether it scrolled.
[[gnu::hot]] bool scroll_if_cheaper(const TerminalCapabilities& caps, ShownScreen& shown, const Frame& frame,
                                    const Settled& settled, Writer& writer, std::string& out) {
  if (!shown.scroll_region || (caps.ind.empty() && caps.indn.empty())) return false;
  // Without a scroll only the changed cells cost anything, a byte each at
  // most; when that is no more than a scroll's own cost, no scroll can be
  // cheaper (an echoed key, a cell or two).
  if (changed_cells_at_most(shown, frame.cells, settled, kScrollOverhead) <= kScrollOverhead) return false;
  // Where the terminal erases in the pen's background, the lines come in as
  // blanks in the background the new bottom line ends in.
  const Cell& bottom_end = frame.cells[index_of(kLastScrollRow, kLastColumn)];
  std::optional<Cell> incoming;
  if (caps.bce) incoming = Cell{' ', static_cast<std::uint8_t>((blank(bottom_end) ? pc_bg(bottom_end) : 0) << 4 | 7)};
  std::array<int, kScrollRows> tails{};
  for (int row = 0; row < kScrollRows; ++row) {
    if (!settled[static_cast<std::size_t>(row)]) tails[static_cast<std::size_t>(row)] = blank_tail(caps, frame, row);
  }
  // Without a scroll only the changed rows cost anything; when that is no
  // more than a scroll's own cost, no scroll can be cheaper.
  int best = cost_after_scroll(shown, frame, tails, 0, incoming, kScreenRows * kScreenColumns, &settled);
  if (best <= kScrollOverhead) return false;
  for (int row = 0; row < kScrollRows; ++row) {
    if (settled[static_cast<std::size_t>(row)]) tails[static_cast<std::size_t>(row)] = blank_tail(caps, frame, row);
  }
  int best_by = 0;
  for (int by = 1; by < kScrollRows && best > kScrollOverhead; ++by) {
    int count = cost_after_scroll(shown, frame, tails, by, incoming, best - kScrollOverhead);
    if (count + kScrollOverhead < best) {
      best = count + kScrollOverhead;
      best_by = by;
    }
  }
  if (best_by == 0) return false;
  if (incoming) writer.pen_for(*incoming);
  writer.move_to(kLastScrollRow, std::max(shown.column, 0));
  std::string feeds = repeated(caps.ind, best_by);
  if (!caps.indn.empty() && (feeds.empty() || with_parameters(caps.indn, best_by).size() < feeds.size())) {
    feeds = with_parameters(caps.indn, best_by);
  }
  out += feeds;
  auto row_start = [&](auto& array, int row) { return array.begin() + static_cast<std::ptrdiff_t>(index_of(row, 0)); };
  std::move(row_start(shown.cells, best_by), row_start(shown.cells, kScrollRows), shown.cells.begin());
  std::move(row_start(shown.known, best_by), row_start(shown.known, kScrollRows), shown.known.begin());
  std::move(row_start(shown.foreground, best_by), row_start(shown.foreground, kScrollRows), shown.foreground.begin());
  std::fill(row_start(shown.cells, kScrollRows - best_by), row_start(shown.cells, kScrollRows),
            incoming.value_or(Cell{}));
  std::fill(row_start(shown.known, kScrollRows - best_by), row_start(shown.known, kScrollRows), incoming.has_value());
  std::fill(row_start(shown.foreground, kScrollRows - best_by), row_start(shown.foreground, kScrollRows),
            incoming ? shown.pen.fg : Pen::kUnknown);
  return true;
}

// What writing within one row can change of the shown screen: that row's
// cells and everything but the other rows.
class RowState {
 public:
  [[gnu::hot]] RowState(const ShownScreen& shown, int row)
      : row_(row),
        state_(shown.row, shown.column, shown.pen, shown.alternate, shown.scroll_region, shown.cursor, shown.style) {
    const auto from = static_cast<std::ptrdiff_t>(index_of(row, 0));
    std::copy_n(shown.cells.begin() + from, kScreenColumns, cells_.begin());
    std::copy_n(shown.known.begin() + from, kScreenColumns, known_.begin());
    std::copy_n(shown.foreground.begin() + from, kScreenColumns, foreground_.begin());
  }
  [[gnu::hot]] void put_back(ShownScreen& shown) const {
    const auto from = static_cast<std::ptrdiff_t>(index_of(row_, 0));
    std::copy(cells_.begin(), cells_.end(), shown.cells.begin() + from);
    std::copy(known_.begin(), known_.end(), shown.known.begin() + from);
    std::copy(foreground_.begin(), foreground_.end(), shown.foreground.begin() + from);
    std::tie(shown.row, shown.column, shown.pen, shown.alternate, shown.scroll_region, shown.cursor, shown.style) =
        state_;
  }

 private:
  int row_;
  std::tuple<int, int, Pen, int, bool, std::optional<CursorShape>, std::optional<CursorShape>> state_;
  std::array<Cell, kScreenColumns> cells_;
  std::array<bool, kScreenColumns> known_;
  std::array<int, kScreenColumns> foreground_;
};

[[gnu::hot]] void draw_row(const TerminalCapabilities& caps, bool alternate_used, ShownScreen& shown,
                           const Frame& frame, int row, std::string& out) {
  // Where the row ends in blanks of one background, from `tail` on.
  const Cell& last = frame.cells[index_of(row, kLastColumn)];
  int tail = blank_tail(caps, frame, row);
  int column = 0;
  Writer writer(caps, shown, out, alternate_used);
  const std::size_t row_start = index_of(row, 0);
  const auto next_to_draw = [&](int from, int end) {
    return static_cast<int>(next_differing(shown, frame.cells, row_start + static_cast<std::size_t>(from),
                                           row_start + static_cast<std::size_t>(end)) -
                            row_start);
  };
  for (column = next_to_draw(0, tail); column < tail; column = next_to_draw(column + 1, tail)) {
    writer.draw(row, column, frame.cells[index_of(row, column)]);
  }
  column = next_to_draw(tail, kScreenColumns);
  if (column == kScreenColumns) return;
  // The rest of the row: cell by cell, or erased at once, whichever is
  // shorter. Both are tried on the shown screen itself, the row put back in
  // between: copying the whole screen for each trial was most of an echo's work.
  const RowState before(shown, row);
  std::string erase;
  Writer(caps, shown, erase, alternate_used).erase_to_end(row, column, last);
  const RowState erased(shown, row);
  before.put_back(shown);
  std::string cells;
  Writer one_by_one(caps, shown, cells, alternate_used);
  for (int c = column; c < kScreenColumns; c = next_to_draw(c + 1, kScreenColumns)) {
    one_by_one.draw(row, c, frame.cells[index_of(row, c)]);
  }
  if (erase.size() < cells.size()) {
    out += erase;
    erased.put_back(shown);
  } else {
    out += cells;
  }
}

}  // namespace

void ShownScreen::forget() {
  // A clear or a stop leaves the cursor's shape as it was set.
  std::optional<CursorShape> kept = style;
  *this = ShownScreen{};
  style = kept;
}

bool looks_same(const Cell& a, const Cell& b) { return same_look(a, b); }

[[gnu::hot]] bool same_row(const Cell* a, const Cell* b) {
  for (int i = 0; i < kScreenColumns; i += 4) {
    if (four_cells(a + i) != four_cells(b + i)) return false;
  }
  return true;
}

namespace {

// The cursor's place, visibility and shape, after the frame's cells.
[[gnu::hot]] void place_cursor(const TerminalCapabilities& caps, bool alternate_used, ShownScreen& shown,
                               const Frame& frame, std::string& out) {
  const int cursor_column = std::min(frame.column, kLastColumn);
  Writer writer(caps, shown, out, alternate_used);
  // Many terminals draw the cursor in the foreground of the cell under it:
  // a blank erased or written in another (the terminal's own after a reset,
  // black on a black-on-white terminal) would hide it on the black screen.
  const std::size_t under = index_of(frame.row, cursor_column);
  // Where the row ends in such blanks, they are erased in it at once, so
  // that the keys typed next find the cells after them ready.
  if (caps.colours && shown.foreground[under] != terminal_foreground(caps.depth, pc_fg(frame.cells[under])).value) {
    if (blank_tail(caps, frame, frame.row) <= cursor_column) {
      writer.erase_to_end(frame.row, cursor_column, frame.cells[under], true);
    } else {
      writer.draw(frame.row, cursor_column, frame.cells[under], true);
    }
  }
  writer.move_to(frame.row, cursor_column);
  if (shown.cursor != frame.cursor) {
    if (frame.cursor == CursorShape::Underline || shown.cursor != CursorShape::Underline) out += caps.cnorm;
    if (frame.cursor == CursorShape::Block) out += caps.cvvis;
    shown.cursor = frame.cursor;
  }
  if (!caps.ss.empty() && shown.style != frame.cursor) {
    // DECSCUSR: 3 a blinking underline, 1 a blinking block, like the PC's cursor.
    out += with_parameters(caps.ss, frame.cursor == CursorShape::Block ? 1 : 3);
    shown.style = frame.cursor;
  }
}

// Draws a frame that changes the look of one or two cells of one row,
// exactly as the general way would; false, with nothing written or changed,
// for any other frame. A typed key or its Backspace: the general way's
// comparisons of the rows, its count for a scroll and its trial of an erase
// against the cells were most of the code and memory such a key woke on a
// cold processor.
[[gnu::hot]] bool drew_few_cells(const TerminalCapabilities& caps, bool alternate_used, ShownScreen& shown,
                                 const Frame& frame, RowSet changed_rows, std::string& out) {
  if (!shown.holds_last_frame || changed_rows == 0 || (changed_rows & (changed_rows - 1)) != 0) return false;
  const int row = std::countr_zero(changed_rows);
  if (row >= kScreenRows) return false;
  const std::size_t from = index_of(row, 0);
  const std::size_t end = from + kScreenColumns;
  if (!row_known(shown, from)) return false;
  int columns[2] = {};
  int count = 0;
  for (std::size_t i = next_unequal(&frame.cells[0], &shown.cells[0], from, end); i < end;
       i = next_unequal(&frame.cells[0], &shown.cells[0], i + 1, end)) {
    // A cell that only looks the same is not drawn (nor, while another
    // differs, taken into the shown screen).
    if (same_look(frame.cells[i], shown.cells[i])) continue;
    if (count == 2) return false;
    columns[count++] = static_cast<int>(i - from);
  }
  if (count == 0) return false;
  const int tail = blank_tail(caps, frame, row);
  if (columns[count - 1] >= tail) {
    // draw_row() writes the row's blank end cell by cell or erases it,
    // whichever is shorter. Where no cell needs another character set or
    // the corner's margins, the erase costs the same move and pen change as
    // the cells (blanks of one background) and its own bytes, the cells
    // their glyphs': this way takes the cells only when they are no longer.
    if (count == 2 && columns[0] >= tail && columns[1] != columns[0] + 1) return false;
    std::size_t glyphs = 0;
    for (int k = 0; k < count; ++k) {
      const Cell& cell = frame.cells[from + static_cast<std::size_t>(columns[k])];
      const TerminalGlyph& glyph = caps.glyphs[cell.code];
      if (scrolling_corner(caps, row, columns[k]) || (alternate_used && shown.alternate != (glyph.alternate ? 1 : 0))) {
        return false;
      }
      if (columns[k] >= tail) glyphs += glyph.text.size();
    }
    if (caps.el.size() < glyphs) return false;
  }
  Writer writer(caps, shown, out, alternate_used);
  for (int k = 0; k < count; ++k) {
    writer.draw(row, columns[k], frame.cells[from + static_cast<std::size_t>(columns[k])]);
  }
  return true;
}

}  // namespace

[[gnu::hot]] std::string render_frame(const TerminalCapabilities& caps, ShownScreen& shown, const Frame& frame,
                                      RowSet changed_rows) {
  return render_frame(caps, shown, frame, changed_rows, RenderWay::Shortest);
}

[[gnu::hot]] std::string render_frame(const TerminalCapabilities& caps, ShownScreen& shown, const Frame& frame,
                                      RowSet changed_rows, RenderWay way, bool* took_short_way) {
  std::string out;
  // Hidden before the writing, shown after it, where the cursor is to stay.
  if (frame.cursor == CursorShape::Hidden && shown.cursor != CursorShape::Hidden) {
    out += caps.civis;
    shown.cursor = CursorShape::Hidden;
  }
  const bool alternate_used = uses_alternate(caps);
  const bool short_way =
      way == RenderWay::Shortest && drew_few_cells(caps, alternate_used, shown, frame, changed_rows, out);
  if (took_short_way != nullptr) *took_short_way = short_way;
  if (!short_way) {
    Settled settled = settled_rows(caps, shown, frame.cells, shown.holds_last_frame ? changed_rows : kAllRows);
    {
      Writer writer(caps, shown, out, alternate_used);
      if (scroll_if_cheaper(caps, shown, frame, settled, writer, out)) {
        settled = settled_rows(caps, shown, frame.cells, kAllRows);
      }
    }
    for (int row = 0; row < kScreenRows; ++row) {
      if (!settled[static_cast<std::size_t>(row)]) draw_row(caps, alternate_used, shown, frame, row, out);
    }
  }
  shown.holds_last_frame = true;
  if (frame.cursor != CursorShape::Hidden) place_cursor(caps, alternate_used, shown, frame, out);
  return out;
}

std::string clear_for_game(const TerminalCapabilities& caps, ShownScreen& shown) {
  shown.holds_last_frame = false;
  std::string out;
  if (!caps.csr.empty()) {
    out += with_parameters(caps.csr, 0, kLastScrollRow);
    shown.scroll_region = true;
  }
  // Setting the region moves the cursor on some terminals.
  shown.row = -1;
  shown.column = -1;
  // A known pen first: the reset, then the black background to erase in.
  out += caps.sgr0;
  shown.pen = Pen{Pen::kDefault, Pen::kDefault, 0};
  if (!caps.rmacs.empty() && caps.sgr0.find(caps.rmacs) != std::string::npos) shown.alternate = 0;
  Writer writer(caps, shown, out, uses_alternate(caps));
  const Cell black_blank{' ', 0x07};
  writer.pen_for(black_blank);
  out += caps.clear;
  shown.row = caps.clear.empty() ? -1 : 0;
  shown.column = shown.row;
  bool blanks_known = !caps.clear.empty() && (caps.bce || !caps.colours);
  shown.cells.fill(black_blank);
  shown.known.fill(blanks_known);
  shown.foreground.fill(caps.clear.empty() ? Pen::kUnknown : shown.pen.fg);
  return out;
}

}  // namespace drovak
