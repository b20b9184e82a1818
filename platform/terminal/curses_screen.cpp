/*
 * Keeps a terminal showing a grid of 80 by 25 character cells through ncurses, sending what
 * changed. present() stores the new grid in model_, draws the cells that differ from shown_ into
 * the curses window, and place_cursor_and_send() pushes the window out. While the terminal is too
 * small or given back by leave(), the grid is still stored, and redraw() draws it later from
 * resized() or resume(). Because ncurses works on one current screen, methods select theirs with
 * set_term() before calling it. Colour pairs are handed out as colours appear and reused when they
 * run out.
 */
#include "platform/terminal/curses_screen.h"

#define NCURSES_WIDECHAR 1
// Without this, curses.h defines function-like macros such as move() and erase(), which would
// break std::move and pairs_.erase() below.
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/cp437.h"
#include "platform/terminal/terminal_glyphs.h"
#include "platform/terminal/terminfo_lookup.h"

namespace drovak {
namespace {

// An attribute byte holds the foreground in bits 0-3, the background in bits 4-6 and blinking in
// bit 7.
constexpr std::uint8_t kBlinkBit = 0x80;
constexpr int kScrollRows = kScreenRows - 1;  // lines 1-24 scroll; line 25 never does

// A terminfo string capability of the current terminal, empty when it has none.
std::string capability(const char* name) {
  char* value = tigetstr(name);
  // tigetstr() answers null for a missing capability and -1 for a name that is no string
  // capability; both become empty, so callers need test only empty().
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// tiparm() returns a buffer that its next call reuses, so the text is copied out at once.
std::string with_parameter(const std::string& cap, long value) {
  if (cap.empty()) return {};
  char* text = tiparm(cap.c_str(), value);
  return text == nullptr ? std::string{} : std::string{text};
}

// Blank means nothing visible on a black background: attribute 0x07 passes, 0x17 (blue behind)
// does not. The foreground and the blink bit do not count.
bool is_blank(const Cell& cell) { return (cell.code == ' ' || cell.code == 0) && (cell.attr & 0x70) == 0; }

}  // namespace

std::unique_ptr<CursesScreen> CursesScreen::open(const CursesScreenOptions& options) {
  if (!terminfo_knows(options.term)) return nullptr;
  std::unique_ptr<CursesScreen> screen{new CursesScreen(options)};
  // The constructor cannot return a failure, so a null screen_ reports it; the destructor accepts
  // that state.
  if (screen->screen_ == nullptr) return nullptr;
  return screen;
}

CursesScreen::CursesScreen(const CursesScreenOptions& options) : options_(options) {
  screen_ = newterm(options_.term.c_str(), options_.out, options_.in);
  if (screen_ == nullptr) return;
  set_term(screen_);
  // Keys are read and decoded by the session; curses only draws.
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // The console's cursor is where ncurses leaves the terminal's cursor.
  leaveok(stdscr, FALSE);
  // Lets curses use the terminal's own line operations, so that a wscrl() can go out as a scroll
  // instead of rewritten rows.
  idlok(stdscr, TRUE);
  // With scrolling on, writing the window's bottom-right cell would move the whole window up a
  // line; scroll_if_scrolled() turns it on just around its own scroll.
  scrollok(stdscr, FALSE);
  curs_set(0);
  // Ctrl+S and Ctrl+Q are keys here, not flow control that would freeze the game.
  termios modes{};
  if (tcgetattr(fileno(options_.out), &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    tcsetattr(fileno(options_.out), TCSANOW, &modes);
    // Saves the modes with IXON off as the program's modes, which reset_prog_mode() in resume()
    // brings back.
    def_prog_mode();
  }
  if (has_colors()) {
    start_color();
    // A terminal of 256 colours fails this test and is treated as Sixteen; one of 8 keeps the
    // default Eight.
    if (COLORS >= 0x1000000) {
      depth_ = ColourDepth::Direct;
    } else if (COLORS >= 16) {
      depth_ = ColourDepth::Sixteen;
    }
  }
  if (has_colors()) {
    bool unused = false;
    // Must be the first pair made, after depth_ is settled: pair_for() falls back on number 1 and
    // never gives it other colours.
    pair_for(7, 0, unused);  // pair 1: the console's own white on black
  }
  set_cursor_style_ = capability("Ss");
  reset_cursor_style_ = capability("Se");
  getmaxyx(stdscr, rows_, columns_);
  for (Cell& cell : shown_) cell = Cell{0, 0xFF};  // nothing shown yet: every cell differs
}

CursesScreen::~CursesScreen() {
  if (screen_ == nullptr) return;
  set_term(screen_);
  if (!left_) leave();
  delscreen(screen_);
}

// Finds or makes the pair for two PC colours. The key holds the terminal's colour values, not the
// PC's, so foregrounds that differ only in `bold` share one pair.
int CursesScreen::pair_for(int foreground, int background, bool& bold) {
  TerminalColour fg = terminal_foreground(depth_, foreground);
  int bg = terminal_background(depth_, background);
  bold = fg.bold;
  auto key = std::make_pair(fg.value, bg);
  if (auto found = pairs_.find(key); found != pairs_.end()) return found->second;
  // Pairs are made as colours first appear.
  if (next_pair_ < COLOR_PAIRS && init_extended_pair(next_pair_, fg.value, bg) != ERR) {
    pairs_[key] = next_pair_;
    return next_pair_++;
  }
  // All taken (an eight-colour terminal has 63 for 64 combinations): a pair
  // whose colours the screen no longer shows is made over; curses repaints
  // whatever still stands in it.
  for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
    // The check reads model_, which present() has already set to the new frame, so a pair still
    // needed by a cell later in this frame is not taken.
    if (it->second == 1 || colours_on_screen(it->first)) continue;
    // Read before erase(), which invalidates `it`.
    int pair = it->second;
    pairs_.erase(it);
    init_extended_pair(pair, fg.value, bg);
    pairs_[key] = pair;
    return pair;
  }
  // Every combination at once on one screen: the last one in white on black,
  // never in pair 0, which is the terminal's own default colours.
  bold = false;
  return 1;
}

// Maps each cell's colours just as pair_for() builds its keys, so the two can be compared. It
// scans the grid, but runs only once no new pair can be made.
bool CursesScreen::colours_on_screen(std::pair<int, int> colours) const {
  return std::any_of(model_.begin(), model_.end(), [&](const Cell& cell) {
    return terminal_foreground(depth_, cell.attr & 15).value == colours.first &&
           terminal_background(depth_, (cell.attr >> 4) & 7) == colours.second;
  });
}

// Writes one cell into the curses window; nothing reaches the terminal before doupdate(). Index
// 165 is row 2, column 5, both from 0.
void CursesScreen::draw_cell(int index) {
  const Cell& cell = model_[static_cast<std::size_t>(index)];
  // Records the cell itself, not its blink phase, so present() sees no difference in a cell whose
  // character is merely hidden; set_blink_phase() redraws those cells itself.
  shown_[static_cast<std::size_t>(index)] = cell;
  bool bold = false;
  int pair = has_colors() ? pair_for(cell.attr & 15, (cell.attr >> 4) & 7, bold) : 0;
  attr_t attrs = bold ? A_BOLD : A_NORMAL;
  std::uint8_t code = cell.code;
  // The hidden phase of a blinking cell shows only its background, as on the PC.
  if ((cell.attr & kBlinkBit) != 0 && !blink_visible_) code = ' ';
  // setcchar() wants a terminated string, hence the second zero.
  wchar_t text[2] = {0, 0};
  if (options_.utf8) {
    text[0] = static_cast<wchar_t>(cp437_to_unicode(code));
  } else if (char letter = cp437_to_acs(code); letter != 0) {
    // The alternate character set where the terminal has one; curses knows its
    // ASCII stand-ins where it has none.
    chtype acs = acs_map[static_cast<unsigned char>(letter)];
    text[0] = static_cast<wchar_t>(acs & A_CHARTEXT);
    attrs |= acs & A_ALTCHARSET;
  } else {
    text[0] = static_cast<wchar_t>(cp437_to_ascii(code));
  }
  if (!has_colors() && (cell.attr & 15) >= 8) attrs |= A_BOLD;
  cchar_t cc;
  // The pair goes in through the last argument as an int, since the short parameter before it
  // could not hold large extended pair numbers.
  setcchar(&cc, text, attrs, 0, &pair);
  mvwadd_wch(stdscr, index / kScreenColumns, index % kScreenColumns, &cc);
}

bool CursesScreen::scroll_if_scrolled() {
  // The console scrolls lines 1-24 and then writes on the new bottom lines, so
  // a scroll shows as many lines standing `by` higher than before. The `by`
  // that lines up the most lines that hold something wins, if it beats
  // standing still; blank lines prove nothing.
  constexpr std::size_t width = kScreenColumns;
  auto row_of = [](const CellGrid& grid, int r) { return grid.begin() + static_cast<std::ptrdiff_t>(r * width); };
  auto hash_rows = [&](const CellGrid& grid, std::array<std::uint64_t, kScrollRows>& hashes) {
    for (int r = 0; r < kScrollRows; ++r) {
      std::uint64_t h = 1469598103934665603ull;
      for (auto cell = row_of(grid, r); cell != row_of(grid, r + 1); ++cell) {
        // Code and attribute are packed side by side: code 0x41 with attribute 0x07 gives 0x0741.
        h = (h ^ (cell->code | cell->attr << 8)) * 1099511628211ull;
      }
      hashes[static_cast<std::size_t>(r)] = h;
    }
  };
  std::array<std::uint64_t, kScrollRows> now{};
  std::array<std::uint64_t, kScrollRows> before{};
  hash_rows(model_, now);
  hash_rows(shown_, before);
  auto same = [&](int new_row, int old_row) {
    // The hash is only a quick filter; the cell-by-cell comparison decides, so a collision cannot
    // count as a match.
    return now[static_cast<std::size_t>(new_row)] == before[static_cast<std::size_t>(old_row)] &&
           std::equal(row_of(model_, new_row), row_of(model_, new_row + 1), row_of(shown_, old_row)) &&
           !std::all_of(row_of(shown_, old_row), row_of(shown_, old_row + 1), is_blank);
  };
  auto lined_up = [&](int by) {
    int count = 0;
    for (int r = 0; r + by < kScrollRows; ++r) count += same(r, r + by) ? 1 : 0;
    return count;
  };
  int best_by = 0;
  int best = lined_up(0);
  for (int by = 1; by < kScrollRows; ++by) {
    // Strictly greater, so a tie keeps the smaller shift, and standing still wins over any shift
    // that is no better.
    if (int count = lined_up(by); count > best) {
      best = count;
      best_by = by;
    }
  }
  if (best_by == 0) return false;
  wsetscrreg(stdscr, 0, kScrollRows - 1);
  scrollok(stdscr, TRUE);
  wscrl(stdscr, best_by);
  scrollok(stdscr, FALSE);
  auto shown_row = [&](int r) { return shown_.begin() + static_cast<std::ptrdiff_t>(r * width); };
  // Makes shown_ follow the window. With best_by 2, rows 2-23 move to 0-21 and rows 22-23 are
  // marked unknown below.
  std::move(shown_row(best_by), shown_row(kScrollRows), shown_.begin());
  // The new bottom lines are whatever wscrl filled in: mark them unknown.
  std::fill(shown_row(kScrollRows - best_by), shown_row(kScrollRows), Cell{0, 0xFF});
  return true;
}

void CursesScreen::present(const ScreenView& view) {
  set_term(screen_);
  model_ = view.cells;
  have_model_ = true;
  cursor_row_ = std::clamp(view.cursor_row, 1, kScreenRows);
  cursor_column_ = std::clamp(view.cursor_column, 1, kScreenColumns);
  cursor_ = view.cursor;
  blinking_cells_ = static_cast<int>(
      std::count_if(model_.begin(), model_.end(), [](const Cell& c) { return (c.attr & kBlinkBit) != 0; }));
  // Returns only after the state above is stored, so that a later redraw() has the newest frame to
  // draw.
  if (!fits() || left_) return;
  // Must come before the comparison, which then finds just the cells the scroll did not put right.
  scroll_if_scrolled();
  for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
    if (model_[static_cast<std::size_t>(i)] != shown_[static_cast<std::size_t>(i)]) draw_cell(i);
  }
  place_cursor_and_send();
}

void CursesScreen::place_cursor_and_send() {
  // The console counts rows and columns from 1, curses from 0. The move precedes wnoutrefresh(),
  // which takes the cursor's position along with the cells.
  wmove(stdscr, cursor_row_ - 1, cursor_column_ - 1);
  wnoutrefresh(stdscr);
  switch (cursor_) {
    case CursorShape::Hidden: curs_set(0); break;
    case CursorShape::Underline: curs_set(1); break;
    case CursorShape::Block: curs_set(2); break;
  }
  doupdate();
  // Sent after doupdate(), and again after the cursor was hidden, because shown_cursor_ also
  // records Hidden.
  if (cursor_ != shown_cursor_ && cursor_ != CursorShape::Hidden && !set_cursor_style_.empty()) {
    // DECSCUSR: 3 a blinking underline, 1 a blinking block, like the PC's cursor.
    write_raw(with_parameter(set_cursor_style_, cursor_ == CursorShape::Block ? 1 : 3));
    cursor_style_changed_ = true;
  }
  shown_cursor_ = cursor_;
}

void CursesScreen::draw_all() {
  for (Cell& cell : shown_) cell = Cell{0, 0xFF};
  werase(stdscr);
  if (!have_model_) return;
  for (int i = 0; i < kScreenRows * kScreenColumns; ++i) draw_cell(i);
}

void CursesScreen::show_notice() {
  werase(stdscr);
  std::string notice = "Drovak needs a terminal of 80 columns by 25 lines; this one has " +
                       std::to_string(columns_) + " by " + std::to_string(rows_) + ". Please enlarge it, or press Ctrl+C to quit.";
  // Wrapped at blanks to the width there is.
  int width = std::max(columns_, 1);
  int y = 0;
  std::size_t start = 0;
  while (start < notice.size() && y < rows_) {
    std::size_t end = std::min(notice.size(), start + static_cast<std::size_t>(width));
    if (end < notice.size()) {
      // Breaks at the last blank at or before the width; a longer word is cut at the width, so
      // `start` still advances. At width 20 that blank is at index 14: 14 characters are written
      // and the next line starts at 15.
      std::size_t blank = notice.rfind(' ', end);
      if (blank != std::string::npos && blank > start) end = blank;
    }
    mvwaddnstr(stdscr, y++, 0, notice.c_str() + start, static_cast<int>(end - start));
    start = end;
    while (start < notice.size() && notice[start] == ' ') ++start;
  }
  wnoutrefresh(stdscr);
  curs_set(0);
  doupdate();
  shown_cursor_ = CursorShape::Hidden;
  for (Cell& cell : shown_) cell = Cell{0, 0xFF};
}

void CursesScreen::resized(int rows, int columns) {
  set_term(screen_);
  if (left_) {
    rows_ = rows;
    columns_ = columns;
    return;
  }
  if (rows != rows_ || columns != columns_) resize_term(rows, columns);
  // Read back from the window, so fits() judges the size curses really took.
  getmaxyx(stdscr, rows_, columns_);
  redraw();
}

void CursesScreen::redraw() {
  set_term(screen_);
  if (left_) return;
  // Makes the next doupdate() clear and repaint the whole terminal, even where curses believes it
  // is already right.
  clearok(curscr, TRUE);
  if (!fits()) {
    show_notice();
    return;
  }
  draw_all();
  // Makes place_cursor_and_send() send the cursor style again for a visible cursor.
  shown_cursor_ = CursorShape::Hidden;
  place_cursor_and_send();
}

void CursesScreen::set_blink_phase(bool visible) {
  if (visible == blink_visible_) return;
  // Recorded even when nothing can be drawn now, since draw_cell() reads it on the next redraw.
  blink_visible_ = visible;
  if (!fits() || left_ || blinking_cells_ == 0) return;
  set_term(screen_);
  for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
    if ((model_[static_cast<std::size_t>(i)].attr & kBlinkBit) != 0) draw_cell(i);
  }
  place_cursor_and_send();
}

void CursesScreen::bell() {
  set_term(screen_);
  beep();
}

void CursesScreen::leave() {
  set_term(screen_);
  if (left_) return;
  // The terminal's own cursor shape back, once ours was ever set.
  if (cursor_style_changed_ && !reset_cursor_style_.empty()) write_raw(reset_cursor_style_);
  cursor_style_changed_ = false;
  curs_set(1);
  endwin();
  left_ = true;
}

void CursesScreen::resume() {
  set_term(screen_);
  if (!left_) return;
  // Cleared before redraw(), which returns at once while left_ is set.
  left_ = false;
  reset_prog_mode();
  redraw();
}

// Starts from a full reset, so the result does not depend on the pen before it. Attribute 0x1E
// gives foreground 14 on background 1. Blinking is left to the terminal here, as no phases run in
// plain text.
std::string CursesScreen::sgr_for(std::uint8_t attr) const {
  std::string out = capability("sgr0");
  int fg_pc = attr & 15;
  TerminalColour fg = terminal_foreground(depth_, fg_pc);
  if (fg.bold || (!has_colors() && fg_pc >= 8)) out += capability("bold");
  if ((attr & kBlinkBit) != 0) out += capability("blink");
  if (has_colors()) {
    out += with_parameter(capability("setaf"), fg.value);
    out += with_parameter(capability("setab"), terminal_background(depth_, (attr >> 4) & 7));
  }
  return out;
}

std::string CursesScreen::last_screen_text() const {
  set_term(screen_);
  std::string out;
  std::string reset = capability("sgr0");
  std::string enter_acs = capability("smacs");
  std::string leave_acs = capability("rmacs");
  int last_row = cursor_row_;
  auto row_blank = [&](int r) {
    return std::all_of(model_.begin() + (r - 1) * kScreenColumns, model_.begin() + r * kScreenColumns,
                       [](const Cell& c) { return is_blank(c); });
  };
  // An empty line under the cursor is where the shell's prompt goes.
  if (last_row > 1 && row_blank(last_row)) --last_row;
  for (int r = 1; r <= last_row; ++r) {
    const Cell* line = &model_[static_cast<std::size_t>((r - 1) * kScreenColumns)];
    int end = kScreenColumns;
    while (end > 0 && is_blank(line[end - 1])) --end;
    // No attribute byte equals -1, so the first cell written sets the pen; still -1 after the
    // loop, the row was blank and needs no reset.
    int attr = -1;
    for (int c = 0; c < end; ++c) {
      if (line[c].attr != attr) {
        attr = line[c].attr;
        out += sgr_for(line[c].attr);
      }
      if (options_.utf8) {
        out += cp437_to_utf8(line[c].code);
      } else if (char letter = cp437_to_acs(line[c].code); letter != 0) {
        chtype acs = acs_map[static_cast<unsigned char>(letter)];
        char drawn = static_cast<char>(acs & A_CHARTEXT);
        out += (acs & A_ALTCHARSET) != 0 ? enter_acs + drawn + leave_acs : std::string(1, drawn);
      } else {
        out += cp437_to_ascii(line[c].code);
      }
    }
    // Resets before the line feed, so that a coloured background does not spill into the next
    // line.
    if (attr != -1) out += reset;
    out += '\n';
  }
  return out;
}

std::vector<KeySequence> CursesScreen::described_keys() const {
  set_term(screen_);
  struct Named {
    const char* capability;
    KeyName key;
  };
  // Ctrl with Home, Insert or Delete maps to the plain key, while Ctrl with Left, Right or End has
  // a name of its own.
  static constexpr Named kNamed[] = {
      {"kcub1", KeyName::Left},     {"kcuf1", KeyName::Right},     {"kcuu1", KeyName::Up},
      {"kcud1", KeyName::Down},     {"khome", KeyName::Home},      {"kend", KeyName::End},
      {"kich1", KeyName::Insert},   {"kdch1", KeyName::Delete},    {"kLFT5", KeyName::CtrlLeft},
      {"kRIT5", KeyName::CtrlRight}, {"kEND5", KeyName::CtrlEnd},  {"kHOM5", KeyName::Home},
      {"kent", KeyName::Enter},     {"kDC5", KeyName::Delete},     {"kIC5", KeyName::Insert},
  };
  std::vector<KeySequence> keys;
  for (const Named& named : kNamed) {
    std::string bytes = capability(named.capability);
    if (!bytes.empty()) keys.push_back({bytes, Key::named(named.key)});
  }
  return keys;
}

// Includes the cursor style reset whether or not a style was set, unlike leave().
std::string CursesScreen::reset_bytes() const {
  set_term(screen_);
  return capability("sgr0") + capability("rmcup") + capability("cnorm") + reset_cursor_style_;
}

void CursesScreen::write_raw(const std::string& bytes) {
  // Bytes still in the stdio buffer must go out before those written directly to the descriptor.
  std::fflush(options_.out);
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  int fd = fileno(options_.out);
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    // A short write continues with the rest and an interrupted one is tried again; on any other
    // failure the remaining bytes are dropped.
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace drovak
