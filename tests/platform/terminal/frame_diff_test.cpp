// The display's pure part: which bytes turn one screen into the next. First a
// table of cases on a hand-written description of an xterm with eight colours,
// each naming the cheapest way it pins; then random screens after one another,
// whose bytes, fed to a terminal emulator (libvterm) for each real terminal
// description, must leave it showing every cell and the cursor as they are.

#include "platform/terminal/frame_diff.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "platform/cp437.h"
#include "platform/terminal/palette.h"
#include "tests/platform/terminal/vterm_terminal.h"

namespace drovak {
namespace {

struct Screen {
  CellGrid cells;
  int row = 0;
  int column = 0;
  CursorShape cursor = CursorShape::Hidden;

  Screen() { cells.fill(Cell{' ', 0x07}); }
  Screen& text(int r, int c, std::string_view text, std::uint8_t attr) {
    for (char ch : text)
      cells[static_cast<std::size_t>(r * kScreenColumns + c++)] = Cell{static_cast<std::uint8_t>(ch), attr};
    return *this;
  }
  Screen& at(int r, int c, CursorShape shape) {
    row = r;
    column = c;
    cursor = shape;
    return *this;
  }
  Frame frame() const { return Frame{cells, row, column, cursor}; }
};

TerminalCapabilities xterm_with_eight_colours() {
  TerminalCapabilities caps;
  caps.cup = "\x1b[%i%p1%d;%p2%dH";
  caps.hpa = "\x1b[%i%p1%dG";
  caps.vpa = "\x1b[%i%p1%dd";
  caps.cr = "\r";
  caps.cuf = "\x1b[%p1%dC";
  caps.cuf1 = "\x1b[C";
  caps.cub = "\x1b[%p1%dD";
  caps.cub1 = "\b";
  caps.cud = "\x1b[%p1%dB";
  caps.cud1 = "\n";
  caps.cuu = "\x1b[%p1%dA";
  caps.cuu1 = "\x1b[A";
  caps.sgr0 = "\x1b[m";
  caps.bold = "\x1b[1m";
  caps.setaf = "\x1b[3%p1%dm";
  caps.setab = "\x1b[4%p1%dm";
  caps.colours = true;
  caps.depth = ColourDepth::Eight;
  caps.csr = "\x1b[%i%p1%d;%p2%dr";
  caps.ind = "\n";
  caps.indn = "\x1b[%p1%dS";
  caps.el = "\x1b[K";
  caps.clear = "\x1b[H\x1b[2J";
  caps.bce = caps.am = caps.xenl = true;
  caps.civis = "\x1b[?25l";
  caps.cnorm = "\x1b[?25h";
  caps.cvvis = "\x1b[?12;25h";
  caps.ss = "\x1b[%p1%d q";
  caps.se = "\x1b[2 q";
  caps.glyphs = glyph_table(true, "");
  return caps;
}

Screen scrolled_up(const Screen& screen, int by) {
  Screen out = screen;
  std::copy(screen.cells.begin() + by * kScreenColumns, screen.cells.begin() + 24 * kScreenColumns, out.cells.begin());
  std::fill(out.cells.begin() + (24 - by) * kScreenColumns, out.cells.begin() + 24 * kScreenColumns, Cell{' ', 0x07});
  return out;
}

Screen numbered_lines() {
  Screen screen;
  for (int r = 0; r < 24; ++r) screen.text(r, 0, "line " + std::to_string(r), 0x07);
  return screen;
}

struct Case {
  const char* what;
  Screen before;
  Screen after;
  std::string bytes;
  TerminalCapabilities caps = xterm_with_eight_colours();
  std::vector<Screen> earlier = {};  // shown before `before`, in turn
};

std::vector<Case> cases() {
  const std::uint8_t yellow = 0x0E;  // bright: bold on eight colours
  Screen prompt = Screen().text(23, 0, "Command> ", yellow).at(23, 9, CursorShape::Underline);
  Screen typed = Screen(prompt).text(23, 9, "w", yellow).at(23, 10, CursorShape::Underline);
  Screen typed_more = Screen(typed).text(23, 10, "a", yellow).at(23, 11, CursorShape::Underline);
  Screen row_text = Screen().text(5, 0, "abcdef", 0x07);
  Screen bright = Screen().text(5, 0, "ab", 0x0F);
  Screen strength = Screen().text(5, 0, "Strength = 150", 0x0A);
  Screen last_line = Screen().text(23, 0, "A", 0x07);
  TerminalCapabilities c_locale = xterm_with_eight_colours();
  c_locale.smacs = "\x1b(0";
  c_locale.rmacs = "\x1b(B";
  c_locale.glyphs = glyph_table(false, "qqxx");
  return {
      {"an echoed key after the first is its glyph alone: the cursor is already there and moves on by itself",
       typed,
       typed_more,
       "a",
       xterm_with_eight_colours(),
       {prompt}},
      {"Backspace: back, a blank, back", typed, Screen(prompt).at(23, 9, CursorShape::Underline), "\b \b"},
      {"a short gap in the pen's colours is written over rather than jumped", row_text,
       Screen(row_text).text(5, 0, "X", 0x07).text(5, 3, "Y", 0x07), "\rXbcY"},
      {"a far cell: the cursor addressed", row_text, Screen(row_text).text(10, 40, "Q", 0x07), "\x1b[11;41HQ"},
      {"a colour change sends only what changes", row_text, Screen(row_text).text(5, 6, "Q", 0x02), "\x1b[32mQ"},
      {"bright to dark on eight colours: bold goes off only with a reset, then both colours in one sequence", bright,
       Screen(bright).text(5, 2, "c", 0x07), "\x1b[m\x1b[37;40mc"},
      {"bold, a colour and a background at once: one sequence", row_text, Screen(row_text).text(5, 6, "Q", 0x1E),
       "\x1b[1;33;44mQ"},
      {"a line emptied is erased to its end", strength, Screen(), "\r\x1b[K"},
      {"lines 1-24 moved up: a line feed at the region's bottom, then the new line", numbered_lines(),
       scrolled_up(numbered_lines(), 1).text(23, 0, "new", 0x07), "\n\rnew"},
      {"three lines at once: three line feeds", numbered_lines(),
       scrolled_up(numbered_lines(), 3).text(23, 0, "new", 0x07), "\n\n\n\rnew"},
      {"five lines at once: one scroll of five, shorter than five line feeds", numbered_lines(),
       scrolled_up(numbered_lines(), 5).text(23, 0, "new", 0x07), "\x1b[5S\rnew"},
      {"line 25 is reached with an absolute move, not across the region's bottom", last_line,
       Screen(last_line).text(24, 0, "Z", 0x07), "\x1b[25d\rZ"},
      {"the cursor shown as a block on a cleared row: the row erased in the blank's own foreground, which the "
       "cursor takes in many terminals; then normal, very visible, its shape",
       Screen(), Screen().at(0, 0, CursorShape::Block), "\x1b[37m\x1b[K\x1b[?25h\x1b[?12;25h\x1b[1 q"},
      {"the cursor hidden before anything is written", Screen().at(3, 3, CursorShape::Underline),
       Screen().text(0, 0, "x", 0x07), "\x1b[?25l\x1b[1d\rx"},
      {"outside UTF-8, line drawing through the alternate character set", Screen(),
       Screen().text(0, 0,
                     "\xc4"
                     "A",
                     0x07),
       "\x1b[37m\x1b(0q\x1b(BA", c_locale},
  };
}

TEST(FrameDiff, EachChangeGoesOutTheCheapestWay) {
  for (const Case& c : cases()) {
    ShownScreen shown;
    clear_for_game(c.caps, shown);
    for (const Screen& screen : c.earlier) render_frame(c.caps, shown, screen.frame());
    render_frame(c.caps, shown, c.before.frame());
    EXPECT_EQ(render_frame(c.caps, shown, c.after.frame()), c.bytes) << c.what;
    // Once shown, the same screen again sends nothing.
    EXPECT_EQ(render_frame(c.caps, shown, c.after.frame()), "") << c.what;
  }
}

// Rows that only look the same as the shown ones (blanks of other
// foregrounds, a code 0 for a blank, a blink bit) need nothing, and what
// comes after them goes out as it would have without them.
TEST(FrameDiff, RowsThatOnlyLookTheSameSendNothingAndLaterChangesStillShow) {
  const TerminalCapabilities caps = xterm_with_eight_colours();
  Screen start = numbered_lines().text(24, 0, "Command> ", 0x0E).at(24, 9, CursorShape::Underline);
  Screen alike = start;
  for (int r = 0; r < kScreenRows; ++r) alike.text(r, 60, "    ", 0x0C).text(r, 70, std::string(2, '\0'), 0x01);
  alike.text(3, 0, "line 3", 0x87);
  const Screen changes[] = {
      Screen(alike).text(24, 9, "w", 0x0E).at(24, 10, CursorShape::Underline),
      Screen(alike).text(10, 70, "far", 0x0A).text(2, 0, "X", 0x07),
      scrolled_up(alike, 2).text(23, 0, "new", 0x07),
  };
  for (const Screen& next : changes) {
    ShownScreen direct;
    clear_for_game(caps, direct);
    render_frame(caps, direct, start.frame());
    std::string expected = render_frame(caps, direct, next.frame());

    ShownScreen through;
    clear_for_game(caps, through);
    render_frame(caps, through, start.frame());
    EXPECT_EQ(render_frame(caps, through, alike.frame()), "");
    EXPECT_EQ(render_frame(caps, through, next.frame()), expected);
    EXPECT_EQ(render_frame(caps, through, next.frame()), "");
  }
}

// The rows the caller says are unchanged are not looked at while the terminal
// shows the last frame rendered; once anything else has written the screen
// (a clear, a forgotten screen), every row is, whatever the caller says.
TEST(FrameDiff, RowsSaidUnchangedAreLeftAloneOnlyWhileTheTerminalShowsTheLastFrame) {
  const TerminalCapabilities caps = xterm_with_eight_colours();
  const Screen start = numbered_lines();
  const Screen next = Screen(start).text(5, 0, "changed", 0x0E).text(20, 0, "too", 0x0A);
  ShownScreen shown;
  clear_for_game(caps, shown);
  render_frame(caps, shown, start.frame());
  const std::string told_one_row = render_frame(caps, shown, next.frame(), row_bit(21));
  EXPECT_EQ(told_one_row.find("changed"), std::string::npos);
  EXPECT_NE(told_one_row.find("too"), std::string::npos);

  clear_for_game(caps, shown);
  EXPECT_NE(render_frame(caps, shown, next.frame(), 0).find("changed"), std::string::npos);
  shown.forget();
  EXPECT_NE(render_frame(caps, shown, next.frame(), 0).find("changed"), std::string::npos);
}

TEST(FrameDiff, BlanksLookAlikeWhateverTheirForeground) {
  const std::pair<Cell, Cell> same[] = {
      {{' ', 0x07}, {' ', 0x0E}}, {{0, 0x17}, {' ', 0x1A}}, {{'a', 0x07}, {'a', 0x87}}};
  const std::pair<Cell, Cell> different[] = {
      {{' ', 0x07}, {' ', 0x17}}, {{'a', 0x07}, {'a', 0x0F}}, {{255, 0x07}, {' ', 0x07}}};
  for (auto [a, b] : same) EXPECT_TRUE(looks_same(a, b)) << int{a.code} << "/" << int{a.attr} << " " << int{b.attr};
  for (auto [a, b] : different)
    EXPECT_FALSE(looks_same(a, b)) << int{a.code} << "/" << int{a.attr} << " " << int{b.attr};
}

// ---- random screens against libvterm ----

struct Emulator {
  VTerm* vt = vterm_new(kScreenRows, kScreenColumns);
  VTermScreen* screen = nullptr;
  explicit Emulator(bool utf8) {
    vterm_set_utf8(vt, utf8 ? 1 : 0);
    screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
  }
  ~Emulator() { vterm_free(vt); }
  void feed(const std::string& bytes) {
    std::string fixed = test::for_libvterm(bytes);
    vterm_input_write(vt, fixed.data(), fixed.size());
  }
  VTermScreenCell cell(int row, int column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
    return cell;
  }
  VTermPos cursor() {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
    return pos;
  }
};

// What is wrong with the emulator's cell, or nothing.
std::string wrong(const VTermScreenCell& got, const Cell& want, ColourDepth depth) {
  auto colour_is = [](const VTermColor& colour, ColourDepth d, int pc) { return test::shows_pc_colour(colour, d, pc); };
  char32_t glyph = got.chars[0] == 0 ? U' ' : got.chars[0];
  if (glyph != cp437_to_unicode(want.code)) return "glyph";
  if (!colour_is(got.bg, depth, (want.attr >> 4) & 7)) return "background";
  if (want.code == ' ' || want.code == 0) return {};
  int fg = want.attr & 15;
  if (depth == ColourDepth::Eight) {
    if (!colour_is(got.fg, depth, fg & 7) || (got.attrs.bold != 0) != (fg >= 8)) return "foreground";
  } else if (!colour_is(got.fg, depth, fg)) {
    return "foreground";
  }
  return {};
}

// One random change of the kinds the console makes.
void change(Screen& screen, std::mt19937& rng) {
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto random_cell = [&] {
    static constexpr std::uint8_t kCodes[] = {' ', 0, 'a', 'Z', '=', 196, 179, 205, 219, 255, 1, 127, 250};
    std::uint8_t code = pick(4) == 0 ? static_cast<std::uint8_t>(pick(256)) : kCodes[pick(std::size(kCodes))];
    return Cell{code, static_cast<std::uint8_t>(pick(256))};
  };
  auto cell = [&](int r, int c) -> Cell& { return screen.cells[static_cast<std::size_t>(r * kScreenColumns + c)]; };
  switch (pick(6)) {
    case 0:
      for (int n = 1 + pick(6); n > 0; --n) cell(pick(kScreenRows), pick(kScreenColumns)) = random_cell();
      break;
    case 1: {  // lines 1-24 up, then a line written at the bottom
      int by = 1 + pick(pick(2) == 0 ? 3 : 23);
      Cell blank{' ', static_cast<std::uint8_t>(pick(2) == 0 ? 0x07 : pick(128))};
      std::copy(screen.cells.begin() + by * kScreenColumns, screen.cells.begin() + 24 * kScreenColumns,
                screen.cells.begin());
      std::fill(screen.cells.begin() + (24 - by) * kScreenColumns, screen.cells.begin() + 24 * kScreenColumns, blank);
      Cell ink = random_cell();
      for (int c = pick(40); c > 0; --c) cell(23, c) = Cell{static_cast<std::uint8_t>('a' + c % 26), ink.attr};
      break;
    }
    case 2: {  // the end of a row blanked
      Cell blank{' ', static_cast<std::uint8_t>(pick(128))};
      int row = pick(kScreenRows);
      for (int c = pick(kScreenColumns); c < kScreenColumns; ++c) cell(row, c) = blank;
      break;
    }
    case 3: {  // a row written anew
      int row = pick(kScreenRows);
      for (int c = 0; c < kScreenColumns; ++c) cell(row, c) = pick(3) == 0 ? cell(row, c) : random_cell();
      break;
    }
    case 4: {
      static constexpr CursorShape kShapes[] = {CursorShape::Hidden, CursorShape::Underline, CursorShape::Block};
      screen.at(pick(kScreenRows), pick(kScreenColumns), kShapes[pick(3)]);
      break;
    }
    default:
      if (pick(4) == 0) screen.cells.fill(Cell{' ', static_cast<std::uint8_t>(pick(128))});
      break;
  }
}

TEST(FrameDiff, RandomScreensShowExactlyInAnEmulatorOfEveryTerminalType) {
  std::vector<std::pair<std::string, std::optional<TerminalCapabilities>>> terminals;
  for (const char* term : {"xterm-256color", "xterm", "linux", "tmux-256color", "xterm-direct", "xterm-16color"}) {
    terminals.emplace_back(term, load_capabilities(term, true));
  }
  // A sparer terminal: no moves along one row or one column alone, no
  // erasing in the pen's colour, no scroll by a count.
  TerminalCapabilities bare = xterm_with_eight_colours();
  bare.hpa = bare.vpa = bare.indn = "";
  bare.bce = false;
  terminals.emplace_back("a bare xterm", bare);
  for (const auto& [term, caps] : terminals) {
    if (!caps) {
      ADD_FAILURE() << "no terminfo entry for " << term << " (scripts/install-deps.sh installs them)";
      continue;
    }
    Emulator emulator(true);
    ShownScreen shown;
    emulator.feed(clear_for_game(*caps, shown));
    Screen screen;
    std::mt19937 rng(7);
    for (int step = 0; step < 150 && !testing::Test::HasFailure(); ++step) {
      change(screen, rng);
      emulator.feed(render_frame(*caps, shown, screen.frame()));
      for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
        std::string fault = wrong(emulator.cell(i / kScreenColumns, i % kScreenColumns),
                                  screen.cells[static_cast<std::size_t>(i)], caps->depth);
        if (!fault.empty()) {
          ADD_FAILURE() << term << ", step " << step << ": row " << i / kScreenColumns + 1 << " column "
                        << i % kScreenColumns + 1 << " has the wrong " << fault;
          break;
        }
      }
      if (screen.cursor != CursorShape::Hidden) {
        VTermPos cursor = emulator.cursor();
        EXPECT_EQ(cursor.row, screen.row) << term << ", step " << step;
        EXPECT_EQ(cursor.col, screen.column) << term << ", step " << step;
      }
    }
  }
}

// ---- a cell or two of one row: the short way against the general one ----

// What differs between two shown screens, or nothing.
std::string state_difference(const ShownScreen& a, const ShownScreen& b) {
  for (std::size_t i = 0; i < a.cells.size(); ++i) {
    const char* what = !(a.cells[i] == b.cells[i])          ? "cell"
                       : a.known[i] != b.known[i]           ? "known"
                       : a.foreground[i] != b.foreground[i] ? "foreground"
                                                            : nullptr;
    if (what != nullptr) {
      return std::string(what) + " at row " + std::to_string(i / kScreenColumns + 1) + " column " +
             std::to_string(i % kScreenColumns + 1);
    }
  }
  if (a.row != b.row || a.column != b.column) return "cursor position";
  if (a.pen.fg != b.pen.fg || a.pen.bg != b.pen.bg || a.pen.bold != b.pen.bold) return "pen";
  if (a.alternate != b.alternate) return "character set";
  if (a.scroll_region != b.scroll_region) return "scroll region";
  if (a.cursor != b.cursor || a.style != b.style) return "cursor shape";
  if (a.holds_last_frame != b.holds_last_frame) return "last frame";
  return {};
}

struct Terminal {
  std::string name;
  std::optional<TerminalCapabilities> caps;
};

// Real descriptions, and hand-made ones for what they lack: line drawing
// through the alternate character set, a corner that scrolls with and
// without a way to switch the margins off, no erase in the pen's colour, an
// erase shorter than two blanks.
constexpr int kLastColumnForTests = kScreenColumns - 1;

std::vector<Terminal> echo_terminals() {
  std::vector<Terminal> terminals;
  for (const char* term : {"xterm-256color", "vt100", "xterm-direct", "linux", "xterm", "xterm-16color"}) {
    terminals.push_back({term, load_capabilities(term, true)});
  }
  TerminalCapabilities alternate = xterm_with_eight_colours();
  alternate.smacs = "\x1b(0";
  alternate.rmacs = "\x1b(B";
  alternate.glyphs = glyph_table(false, "qqxx");
  terminals.push_back({"line drawing through the alternate set", alternate});
  TerminalCapabilities corner = xterm_with_eight_colours();
  corner.xenl = false;
  corner.rmam = "\x1b[?7l";
  corner.smam = "\x1b[?7h";
  terminals.push_back({"a corner that scrolls, margins switchable", corner});
  TerminalCapabilities stuck = corner;
  stuck.rmam = stuck.smam = "";
  stuck.bce = false;
  stuck.hpa = stuck.vpa = "";
  terminals.push_back({"a corner that scrolls, no erase in colour", stuck});
  TerminalCapabilities short_erase = xterm_with_eight_colours();
  short_erase.el = "\x0b";
  terminals.push_back({"an erase of one byte", short_erase});
  return terminals;
}

// Both ways from the same state; the short one must write the same bytes
// and leave the same state. Whether it took the frame; `shown` goes on as
// the general way left it.
bool same_both_ways(const std::string& term, const TerminalCapabilities& caps, ShownScreen& shown, const Screen& screen,
                    RowSet changed, const std::string& what) {
  ShownScreen general = shown;
  std::string expected = render_frame(caps, general, screen.frame(), changed, RenderWay::General);
  ShownScreen shortest = shown;
  bool taken = false;
  std::string got = render_frame(caps, shortest, screen.frame(), changed, RenderWay::Shortest, &taken);
  EXPECT_EQ(got, expected) << term << ", " << what << (taken ? " (the short way)" : "");
  EXPECT_EQ(state_difference(shortest, general), "") << term << ", " << what << (taken ? " (the short way)" : "");
  shown = general;
  return taken;
}

TEST(FrameDiff, TheShortWayForACellOrTwoWritesWhatTheGeneralWayWrites) {
  for (const auto& [term, caps] : echo_terminals()) {
    if (!caps) {
      ADD_FAILURE() << "no terminfo entry for " << term << " (scripts/install-deps.sh installs them)";
      continue;
    }
    std::mt19937 rng(11);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto random_cell = [&] {
      static constexpr std::uint8_t kCodes[] = {' ', 0, 'a', 'Z', 196, 179, 219, 255, 250};
      std::uint8_t code = pick(4) == 0 ? static_cast<std::uint8_t>(pick(256)) : kCodes[pick(std::size(kCodes))];
      // Mostly the colours already in use nearby, so that no pen change is needed.
      return Cell{code, static_cast<std::uint8_t>(pick(3) == 0 ? pick(256) : (pick(2) == 0 ? 0x07 : 0x0E))};
    };
    static constexpr CursorShape kShapes[] = {CursorShape::Hidden, CursorShape::Underline, CursorShape::Block};
    ShownScreen shown;
    clear_for_game(*caps, shown);
    Screen screen;
    bool short_way = false;
    bool general_way = false;
    // The row typed into: its text's end, its text's colours and its blanks'.
    int row = kScreenRows - 2;
    int text_end = 0;
    std::uint8_t ink = 0x0E;
    std::uint8_t paper = 0x07;
    for (int step = 0; step < 1500 && !testing::Test::HasFailure(); ++step) {
      if (pick(10) == 0) {
        // Anything else the console does, the general way's work in between.
        change(screen, rng);
        render_frame(*caps, shown, screen.frame());
        continue;
      }
      if (pick(10) == 0) {
        // A new prompt: text, then blanks of one background (some in other
        // foregrounds, which look the same), or to the row's end.
        row = pick(4) == 0 ? kScreenRows - 1 : pick(kScreenRows);
        text_end = pick(3) == 0 ? kScreenColumns - pick(3) : pick(kScreenColumns);
        ink = static_cast<std::uint8_t>(pick(2) == 0 ? 0x0E : pick(256));
        paper = static_cast<std::uint8_t>(pick(2) == 0 ? (ink & 0x70) | 0x07 : pick(128));
        for (int c = 0; c < kScreenColumns; ++c) {
          const auto blank_ink = static_cast<std::uint8_t>(pick(8) == 0 ? (paper & 0x70) | pick(16) : paper);
          screen.cells[static_cast<std::size_t>(row * kScreenColumns + c)] =
              c < text_end && pick(5) != 0 ? Cell{static_cast<std::uint8_t>('a' + c % 26), ink} : Cell{' ', blank_ink};
        }
        screen.at(row, std::min(text_end, kScreenColumns), CursorShape::Underline);
        render_frame(*caps, shown, screen.frame());
        continue;
      }
      // One or two cells, adjacent or apart: mostly typed at the prompt's
      // text end or rubbed out there, else anywhere, often at a row's end
      // and the screen's corner; the cursor after them, on them, anywhere,
      // or past the last column.
      const bool typing = pick(3) != 0;
      if (!typing) row = pick(4) == 0 ? kScreenRows - 1 : pick(kScreenRows);
      const bool rub_out = typing && pick(2) == 0;
      const int first = typing ? std::clamp(text_end - (rub_out ? 1 + pick(2) : pick(2)), 0, kLastColumnForTests)
                               : (pick(3) == 0 ? kLastColumnForTests - pick(2) : pick(kScreenColumns));
      auto cell_at = [&](int c) -> Cell& { return screen.cells[static_cast<std::size_t>(row * kScreenColumns + c)]; };
      if (rub_out && text_end >= 6 && pick(3) == 0) {
        // A word of two letters rubbed out at once, blanks between them:
        // the two change, the blanks stay.
        const int last = text_end - 1;
        const int start = last - 2 - pick(3);
        for (int c = start; c <= last; ++c) cell_at(c) = c == start || c == last ? Cell{'w', ink} : Cell{' ', paper};
        same_both_ways(term, *caps, shown, screen, row_bit(row + 1), "step " + std::to_string(step) + ", a word");
        cell_at(start) = cell_at(last) = Cell{' ', paper};
        text_end = start;
        screen.at(row, start, screen.cursor);
        same_both_ways(term, *caps, shown, screen, row_bit(row + 1),
                       "step " + std::to_string(step) + ", the word rubbed out");
        continue;
      }
      const int cells = 1 + pick(2);
      for (int k = 0; k < cells; ++k) {
        const int column = k == 0 ? first : (pick(3) != 0 ? first + 1 : pick(kScreenColumns));
        if (column >= kScreenColumns) continue;
        Cell& cell = cell_at(column);
        if (rub_out) {
          cell = Cell{' ', paper};
        } else if (typing) {
          // Letters, line drawing (through the alternate set where it is), anything.
          static constexpr std::uint8_t kTyped[] = {'A', 'z', 196, 179};
          cell = pick(4) == 0 ? random_cell() : Cell{kTyped[pick(4)], ink};
        } else {
          cell = pick(3) == 0 ? Cell{' ', cell.attr} : random_cell();
        }
      }
      if (typing) text_end = rub_out ? first : first + 1;
      switch (pick(4)) {
        case 0: screen.at(row, std::min(first + 1, kScreenColumns), screen.cursor); break;
        case 1: screen.at(row, first, screen.cursor); break;
        case 2: screen.at(pick(kScreenRows), pick(kScreenColumns + 1), kShapes[pick(3)]); break;
        default: break;
      }
      RowSet changed = pick(6) == 0 ? kAllRows : row_bit(row + 1) | (pick(6) == 0 ? row_bit(pick(kScreenRows) + 1) : 0);
      (same_both_ways(term, *caps, shown, screen, changed, "step " + std::to_string(step)) ? short_way : general_way) =
          true;
    }
    // Else the comparison above proved nothing of one of them.
    EXPECT_TRUE(short_way) << term << ": no frame took the short way";
    EXPECT_TRUE(general_way) << term << ": every frame took the short way";
  }
}

// The short way is taken where it pays: an echoed key and its Backspace at
// a prompt, and a key typed in a row's last cell, on every terminal.
TEST(FrameDiff, AnEchoedKeyAndItsBackspaceTakeTheShortWay) {
  for (const auto& [term, caps] : echo_terminals()) {
    if (!caps) continue;  // reported above
    Screen prompt = Screen().text(23, 0, "Command> ", 0x0E).at(23, 9, CursorShape::Underline);
    Screen typed = Screen(prompt).text(23, 9, "w", 0x0E).at(23, 10, CursorShape::Underline);
    Screen at_the_end = Screen().text(23, 0, std::string(79, 'x'), 0x07).at(23, 79, CursorShape::Underline);
    Screen last_typed = Screen(at_the_end).text(23, 79, "y", 0x07).at(23, 80, CursorShape::Underline);
    struct Echo {
      const char* what;
      Screen before;
      Screen after;
    };
    for (const Echo& echo : {Echo{"a typed key", prompt, typed}, Echo{"a Backspace", typed, prompt},
                             Echo{"the last column", at_the_end, last_typed}}) {
      ShownScreen shown;
      clear_for_game(*caps, shown);
      render_frame(*caps, shown, echo.before.frame());
      render_frame(*caps, shown, echo.after.frame(), kAllRows);  // the cursor's row erased for its foreground
      render_frame(*caps, shown, echo.before.frame(), kAllRows);
      const int row = echo.after.row;
      ShownScreen general = shown;
      std::string expected = render_frame(*caps, general, echo.after.frame(), row_bit(row + 1), RenderWay::General);
      bool taken = false;
      std::string got = render_frame(*caps, shown, echo.after.frame(), row_bit(row + 1), RenderWay::Shortest, &taken);
      EXPECT_TRUE(taken) << term << ", " << echo.what;
      EXPECT_EQ(got, expected) << term << ", " << echo.what;
      EXPECT_EQ(state_difference(shown, general), "") << term << ", " << echo.what;
    }
  }
}

}  // namespace
}  // namespace drovak
