// The terminfo display against a terminal emulator: every cell's glyph and colours
// as the console holds them, for the kinds of terminal players have.

#include "platform/terminal/terminfo_screen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/palette.h"
#include "platform/terminal/terminal_glyphs.h"
#include "tests/platform/terminal/vterm_terminal.h"

namespace drovak {
namespace {

using test::VtermTerminal;

struct Kind {
  const char* term;
  bool utf8;
  ColourDepth depth;
  bool cursor_style = true;  // its description can set the cursor's shape (DECSCUSR)
};

std::string describe(const Kind& kind) {
  return std::string(kind.term) + (kind.utf8 ? " in UTF-8" : " in the C locale");
}

bool terminfo_exists(const char* term) {
  std::string first(1, term[0]);
  for (const char* dir : {"/usr/share/terminfo/", "/lib/terminfo/", "/etc/terminfo/"}) {
    if (std::FILE* f = std::fopen((dir + first + "/" + term).c_str(), "r")) {
      std::fclose(f);
      return true;
    }
  }
  return false;
}

// The Unicode character the DEC special graphics letter shows.
char32_t dec_graphics(char letter) {
  switch (letter) {
    case '`': return U'◆';
    case 'a': return U'▒';
    case 'f': return U'°';
    case 'g': return U'±';
    case 'j': return U'┘';
    case 'k': return U'┐';
    case 'l': return U'┌';
    case 'm': return U'└';
    case 'n': return U'┼';
    case 'q': return U'─';
    case 't': return U'├';
    case 'u': return U'┤';
    case 'v': return U'┴';
    case 'w': return U'┬';
    case 'x': return U'│';
    case 'y': return U'⩽';  // libvterm's slanted forms of less-or-equal and greater-or-equal
    case 'z': return U'⩾';
    case '{': return U'π';
    case '|': return U'≠';
    case '}': return U'£';
    case '~': return U'·';
    default: return 0;
  }
}

// Every code and every colour: code i in cell i; foregrounds and backgrounds
// run through all their values at different rates, with some cells blinking.
// An eight-colour terminal has pairs for 63 of the 64 combinations at once, so
// a colour on its own dark half as background (invisible but for bold) is left
// for `same_colour_cells`.
CellGrid every_code_and_colour() {
  CellGrid cells{};
  for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
    int bg = (i / 7) % 8;
    int fg = (i / 3) % 16;
    if ((fg & 7) == bg) fg = (fg + 1) % 16;
    bool blink = i % 11 == 0;
    cells[static_cast<std::size_t>(i)] =
        Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(fg | bg << 4 | (blink ? 0x80 : 0))};
  }
  return cells;
}

// Each colour on its own dark half as background, bright and not.
CellGrid same_colour_cells() {
  CellGrid cells{};
  for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
    int bg = (i / 5) % 8;
    int fg = bg + (i % 2 == 0 ? 8 : 0);
    cells[static_cast<std::size_t>(i)] =
        Cell{static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(fg | bg << 4)};
  }
  return cells;
}

class TerminfoScreenTest : public testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    const Kind& kind = GetParam();
    if (!terminfo_exists(kind.term)) GTEST_SKIP() << "no terminfo entry for " << kind.term;
    const char* saved = std::setlocale(LC_ALL, nullptr);
    saved_locale_ = saved == nullptr ? "C" : saved;
    if (std::setlocale(LC_ALL, kind.utf8 ? "C.UTF-8" : "C") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
    // The size comes from the pty, not from a stray LINES or COLUMNS.
    unsetenv("LINES");
    unsetenv("COLUMNS");
    terminal_ = std::make_unique<VtermTerminal>(kScreenRows, kScreenColumns, kind.utf8);
    ASSERT_TRUE(terminal_->opened());
    screen_ = TerminfoScreen::open({kind.term, terminal_->out(), terminal_->in(), kind.utf8, {}});
    ASSERT_NE(screen_, nullptr);
    ASSERT_EQ(screen_->depth(), kind.depth);
  }

  void TearDown() override {
    screen_.reset();
    terminal_.reset();
    if (!saved_locale_.empty()) std::setlocale(LC_ALL, saved_locale_.c_str());
  }

  void present(const CellGrid& cells, int row = 1, int column = 1, CursorShape cursor = CursorShape::Hidden) {
    screen_->present(ScreenView{cells, row, column, cursor});
    ASSERT_TRUE(terminal_->sync());
  }

  char32_t expected_glyph(std::uint8_t code) const {
    if (GetParam().utf8) return cp437_to_unicode(code);
    if (char letter = cp437_to_acs(code); letter != 0) return dec_graphics(letter);
    return static_cast<char32_t>(cp437_to_ascii(code));
  }

  // Checks every cell of the emulator's screen against the console's cells.
  void expect_screen(const CellGrid& cells, bool blink_visible = true) {
    const Kind& kind = GetParam();
    int wrong = 0;
    for (int i = 0; i < kScreenRows * kScreenColumns && wrong < 10; ++i) {
      const Cell& want = cells[static_cast<std::size_t>(i)];
      int row = i / kScreenColumns;
      int column = i % kScreenColumns;
      VTermScreenCell got = terminal_->cell(row, column);
      bool hidden = blinks(want.attr) && !blink_visible;
      char32_t glyph = got.chars[0] == 0 ? U' ' : got.chars[0];
      char32_t wanted = hidden ? U' ' : expected_glyph(want.code);
      bool glyph_ok = glyph == wanted;
      if (!kind.utf8 && !hidden && wanted == 0) {
        // A line-drawing character the terminal's alternate set lacks: curses' ASCII stand-in.
        glyph_ok = glyph >= 0x20 && glyph < 0x7F;
      }
      int fg = foreground_of(want.attr);
      int bg = background_of(want.attr);
      // A blank shows only its background: its foreground may be any.
      bool shows_foreground = !hidden && wanted != U' ';
      bool colour_ok =
          !VTERM_COLOR_IS_DEFAULT_BG(&got.bg) && (!shows_foreground || !VTERM_COLOR_IS_DEFAULT_FG(&got.fg));
      colour_ok = colour_ok && test::shows_pc_colour(got.bg, kind.depth, bg);
      if (shows_foreground) {
        bool eight = kind.depth == ColourDepth::Eight;
        colour_ok = colour_ok && test::shows_pc_colour(got.fg, kind.depth, eight ? fg & 7 : fg) &&
                    (got.attrs.bold != 0) == (eight && fg >= 8);
      }
      if (!glyph_ok || !colour_ok) {
        ++wrong;
        ADD_FAILURE() << describe(kind) << ": row " << row + 1 << " column " << column + 1 << " code " << int{want.code}
                      << " attr " << int{want.attr} << ": shows U+" << std::hex << static_cast<std::uint32_t>(glyph)
                      << " wanted U+" << static_cast<std::uint32_t>(wanted) << std::dec
                      << (colour_ok ? "" : ", wrong colours");
      }
    }
  }

  std::unique_ptr<VtermTerminal> terminal_;
  std::unique_ptr<TerminfoScreen> screen_;
  std::string saved_locale_;
};

TEST_P(TerminfoScreenTest, ShowsEveryCodeInEveryColourOnItsOwnBackground) {
  CellGrid cells = every_code_and_colour();
  present(cells);
  expect_screen(cells);
}

TEST_P(TerminfoScreenTest, ColoursStayRightWhenTheScreenChangesToOtherColours) {
  CellGrid cells = every_code_and_colour();
  present(cells);
  CellGrid others = same_colour_cells();
  present(others);
  expect_screen(others);
  present(cells);
  expect_screen(cells);
}

TEST_P(TerminfoScreenTest, ChangesScrollsAndBlinkingKeepTheScreenRight) {
  CellGrid cells = every_code_and_colour();
  present(cells);
  // The console scrolls lines 1-24 up by one and writes on the new bottom line;
  // line 25 stays.
  CellGrid scrolled = cells;
  std::copy(cells.begin() + kScreenColumns, cells.begin() + 24 * kScreenColumns, scrolled.begin());
  for (int c = 0; c < kScreenColumns; ++c) {
    scrolled[static_cast<std::size_t>(23 * kScreenColumns + c)] = Cell{static_cast<std::uint8_t>('a' + c % 26), 0x0E};
  }
  present(scrolled);
  expect_screen(scrolled);
  // Sent as a scroll of lines 1-24 (a line feed at the bottom of the scroll
  // region) and the new line, not as the 23 moved lines again.
  EXPECT_NE(terminal_->last_received().find('\n'), std::string::npos) << describe(GetParam());
  EXPECT_LT(terminal_->last_received().size(), std::size_t{3 * 80}) << describe(GetParam());
  screen_->set_blink_phase(false);
  ASSERT_TRUE(terminal_->sync());
  expect_screen(scrolled, false);
  screen_->set_blink_phase(true);
  ASSERT_TRUE(terminal_->sync());
  expect_screen(scrolled, true);
  // A few single cells change: only they differ afterwards.
  scrolled[0] = Cell{'X', 0x4F};
  scrolled[kScreenRows * kScreenColumns - 1] = Cell{205, 0x09};
  present(scrolled);
  expect_screen(scrolled);
}

TEST_P(TerminfoScreenTest, TheCursorShowsOnlyWhileALineIsTyped) {
  CellGrid cells{};
  struct Step {
    int row;
    int column;
    CursorShape shape;
    int shown_row;
    int shown_column;
  };
  const Step steps[] = {
      {5, 10, CursorShape::Underline, 4, 9},
      {25, 81, CursorShape::Block, 24, 79},  // column 81 shows in column 80
      {1, 1, CursorShape::Hidden, 0, 0},
      {12, 40, CursorShape::Underline, 11, 39},
  };
  for (const Step& step : steps) {
    present(cells, step.row, step.column, step.shape);
    EXPECT_EQ(terminal_->cursor_visible(), step.shape != CursorShape::Hidden) << step.row << "," << step.column;
    if (step.shape == CursorShape::Hidden) continue;
    if (GetParam().cursor_style) {
      EXPECT_EQ(terminal_->cursor_shape(),
                step.shape == CursorShape::Block ? VTERM_PROP_CURSORSHAPE_BLOCK : VTERM_PROP_CURSORSHAPE_UNDERLINE);
    }
    EXPECT_EQ(terminal_->cursor_row(), step.shown_row);
    EXPECT_EQ(terminal_->cursor_column(), step.shown_column);
  }
  // Given back: the terminal's own cursor, visible, in the shape it resets to.
  present(cells, 1, 1, CursorShape::Hidden);
  screen_->leave();
  ASSERT_TRUE(terminal_->sync());
  EXPECT_TRUE(terminal_->cursor_visible());
  if (GetParam().cursor_style) {
    // libvterm forgets the shape on leaving the alternate screen; xterm does not,
    // so the reset itself (Se, CSI 2 SP q in all these descriptions) must be sent.
    EXPECT_NE(terminal_->last_received().find("\x1b[2 q"), std::string::npos) << describe(GetParam());
    EXPECT_EQ(terminal_->cursor_shape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  }
}

// Writes `text` from row, column (both from 1) in one attribute.
void write_text(CellGrid& cells, int row, int column, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1) + i] =
        Cell{static_cast<std::uint8_t>(text[i]), attr};
  }
}

CellGrid grey_blanks() {
  CellGrid cells{};
  cells.fill(Cell{' ', 0x07});
  return cells;
}

// Many terminals draw the cursor in the foreground the cell under it holds:
// on the black screen a blank must hold its own grey, not the terminal's
// default foreground after a reset or the colour of the text before it.
TEST_P(TerminfoScreenTest, TheBlankUnderTheCursorHoldsItsOwnForeground) {
  struct Step {
    const char* what;
    void (*change)(CellGrid&);
    int row;
    int column;
  };
  const Step steps[] = {
      {"the banner",
       [](CellGrid& c) {
         write_text(c, 1, 1, "Title - ", 0x07);
         write_text(c, 1, 9, "Game!", 0x0A);
         write_text(c, 3, 1, "Please press [", 0x07);
         write_text(c, 3, 15, "Return", 0x0D);
       },
       3, 21},
      {"overwrite mode at the banner", [](CellGrid& c) { write_text(c, 3, 21, "a", 0x07); }, 3, 22},
      {"a prompt after a clear",
       [](CellGrid& c) {
         c = grey_blanks();
         write_text(c, 10, 1, "Command>", 0x0E);
       },
       10, 10},
      {"after typing", [](CellGrid& c) { write_text(c, 10, 10, "wal", 0x0B); }, 10, 13},
      {"after backspacing", [](CellGrid& c) { write_text(c, 10, 11, "  ", 0x07); }, 10, 11},
      {"a screen of coloured lines",
       [](CellGrid& c) {
         for (int row = 1; row <= 24; ++row) write_text(c, row, 1, "line " + std::to_string(row), 0x0C);
         write_text(c, 24, 7, "a long line that ends in another colour", 0x09);
       },
       24, 50},
      {"a scroll with the cursor on the new line",
       [](CellGrid& c) {
         std::copy(c.begin() + kScreenColumns, c.begin() + 24 * kScreenColumns, c.begin());
         std::fill(c.begin() + 23 * kScreenColumns, c.begin() + 24 * kScreenColumns, Cell{' ', 0x07});
         write_text(c, 24, 1, ">", 0x0D);
       },
       24, 3},
  };
  CellGrid cells = grey_blanks();
  for (const Step& step : steps) {
    step.change(cells);
    present(cells, step.row, step.column, CursorShape::Underline);
    expect_screen(cells);
    ASSERT_EQ(terminal_->cursor_row(), step.row - 1) << step.what;
    ASSERT_EQ(terminal_->cursor_column(), step.column - 1) << step.what;
    VTermScreenCell under = terminal_->cell(step.row - 1, step.column - 1);
    EXPECT_FALSE(VTERM_COLOR_IS_DEFAULT_FG(&under.fg)) << describe(GetParam()) << ", " << step.what;
    EXPECT_TRUE(test::shows_pc_colour(under.fg, GetParam().depth, 7)) << describe(GetParam()) << ", " << step.what;
  }
}

TEST_P(TerminfoScreenTest, ATooSmallTerminalShowsTheNoticeAndTheScreenComesBackWhole) {
  CellGrid cells = every_code_and_colour();
  present(cells);
  terminal_->resize(24, 80);
  screen_->resized(24, 80);
  ASSERT_TRUE(terminal_->sync());
  EXPECT_FALSE(screen_->fits());
  std::u32string top = terminal_->row_text(0);
  std::u32string notice = U"Drovak needs a terminal of 80 columns by 25 lines; this one has 80 by 24. Please";
  EXPECT_EQ(top.substr(0, 60), notice.substr(0, 60));
  // Writing goes on while it is small; the screen shows all of it once it fits.
  cells[100] = Cell{'Q', 0x0C};
  screen_->present(ScreenView{cells, 1, 1, CursorShape::Hidden});
  terminal_->resize(25, 80);
  screen_->resized(25, 80);
  ASSERT_TRUE(terminal_->sync());
  EXPECT_TRUE(screen_->fits());
  expect_screen(cells);
}

TEST_P(TerminfoScreenTest, TheLastScreenIsWrittenWithItsColoursDownToTheCursorsLine) {
  CellGrid cells{};
  for (Cell& cell : cells) cell = Cell{' ', 0x07};
  const std::string lines[] = {"Strength = 150", "", "Good bye \xcd\xcd"};
  const std::uint8_t attrs[] = {0x0A, 0x07, 0x1E};
  for (int r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < lines[r].size(); ++c) {
      cells[static_cast<std::size_t>(r * kScreenColumns) + c] = Cell{static_cast<std::uint8_t>(lines[r][c]), attrs[r]};
    }
  }
  cells[10 * kScreenColumns] = Cell{'!', 0x0C};  // below the cursor: not part of it
  present(cells, 4, 1);
  std::string text = screen_->last_screen_text();
  screen_->leave();
  // Written as the game writes it, through the terminal's own line discipline.
  std::string written = "\x1b[H\x1b[2J" + text;
  ASSERT_EQ(write(terminal_->slave_fd(), written.data(), written.size()), static_cast<ssize_t>(written.size()));
  ASSERT_TRUE(terminal_->sync());
  for (int r = 0; r < 3; ++r) {
    for (std::size_t c = 0; c < lines[r].size(); ++c) {
      const Cell& want = cells[static_cast<std::size_t>(r * kScreenColumns) + c];
      VTermScreenCell got = terminal_->cell(r, static_cast<int>(c));
      EXPECT_EQ(got.chars[0], expected_glyph(want.code)) << "row " << r + 1 << " column " << c + 1;
      const ColourDepth depth = GetParam().depth;
      const int fg = foreground_of(want.attr);
      EXPECT_TRUE(test::shows_pc_colour(got.fg, depth, depth == ColourDepth::Eight ? fg & 7 : fg))
          << "row " << r + 1 << " column " << c + 1;
      EXPECT_TRUE(test::shows_pc_colour(got.bg, depth, background_of(want.attr)));
    }
  }
  // The shell's prompt goes on the cursor's line, which was empty.
  EXPECT_EQ(terminal_->cursor_row(), 3);
  EXPECT_EQ(terminal_->cursor_column(), 0);
  EXPECT_EQ(terminal_->row_text(10)[0], U' ');
}

// A terminal of one description on a pty, in UTF-8, for the tests of one
// description each.
struct OneTerminal {
  std::unique_ptr<VtermTerminal> terminal;
  std::unique_ptr<TerminfoScreen> screen;
  std::string saved_locale;

  explicit OneTerminal(const char* term) {
    if (!terminfo_exists(term)) return;
    const char* saved = std::setlocale(LC_ALL, nullptr);
    saved_locale = saved == nullptr ? "C" : saved;
    std::setlocale(LC_ALL, "C.UTF-8");
    unsetenv("LINES");
    unsetenv("COLUMNS");
    terminal = std::make_unique<VtermTerminal>(kScreenRows, kScreenColumns, true);
    screen = TerminfoScreen::open({term, terminal->out(), terminal->in(), true, {}});
  }
  ~OneTerminal() {
    screen.reset();
    terminal.reset();
    if (!saved_locale.empty()) std::setlocale(LC_ALL, saved_locale.c_str());
  }
  bool ready() const { return screen != nullptr; }
};

// Rows of plain text, as the console writes a turn.
CellGrid text_rows(const std::vector<std::string>& lines) {
  CellGrid cells{};
  for (Cell& cell : cells) cell = Cell{' ', 0x07};
  for (std::size_t r = 0; r < lines.size(); ++r) {
    for (std::size_t c = 0; c < lines[r].size(); ++c) {
      cells[r * kScreenColumns + c] = Cell{static_cast<std::uint8_t>(lines[r][c]), 0x0F};
    }
  }
  return cells;
}

std::u32string as_u32(const std::string& text) { return std::u32string(text.begin(), text.end()); }

TEST(PlainTerminals, Vt100AndVt102ShowThePlainScreenWithoutTheirPadding) {
  for (const char* term : {"vt100", "vt102"}) {
    OneTerminal one(term);
    if (!one.ready()) GTEST_SKIP() << "no terminfo entry for " << term;
    std::vector<std::string> lines(kScreenRows);
    for (int r = 0; r < kScreenRows; ++r)
      lines[static_cast<std::size_t>(r)] = "line " + std::to_string(r + 1) + " of the turn";
    lines[24] = "Your commands are: walk, run";
    CellGrid cells = text_rows(lines);
    one.screen->present(ScreenView{cells, 10, 5, CursorShape::Underline});
    ASSERT_TRUE(one.terminal->sync());
    // A change and a scroll of lines 1-24, the strings vt100 pads most.
    std::rotate(lines.begin(), lines.begin() + 1, lines.begin() + 24);
    lines[23] = "a new line";
    cells = text_rows(lines);
    one.screen->present(ScreenView{cells, 24, 11, CursorShape::Underline});
    ASSERT_TRUE(one.terminal->sync());
    for (int r = 0; r < kScreenRows; ++r) {
      std::u32string want = as_u32(lines[static_cast<std::size_t>(r)]);
      EXPECT_EQ(one.terminal->row_text(r).substr(0, want.size() + 2), want + U"  ") << term << " row " << r + 1;
    }
    EXPECT_EQ(one.terminal->cursor_row(), 23) << term;
    EXPECT_EQ(one.terminal->cursor_column(), 10) << term;
  }
}

TEST(KeypadMode, TransmitModeWhileTheGameRunsAndBackOnEveryLeaving) {
  OneTerminal one("st-256color");
  if (!one.ready()) GTEST_SKIP() << "no terminfo entry for st-256color";
  CellGrid cells = text_rows({"Command> "});
  one.screen->present(ScreenView{cells, 1, 10, CursorShape::Underline});
  ASSERT_TRUE(one.terminal->sync());
  // st's smkx: application cursor keys and keypad.
  EXPECT_NE(one.terminal->last_received().find("\x1b[?1h\x1b="), std::string::npos);
  // Again with a whole redraw (after a stop from outside, whatever ran meanwhile).
  one.screen->redraw();
  ASSERT_TRUE(one.terminal->sync());
  EXPECT_NE(one.terminal->last_received().find("\x1b[?1h\x1b="), std::string::npos);
  one.screen->leave();
  ASSERT_TRUE(one.terminal->sync());
  EXPECT_NE(one.terminal->last_received().find("\x1b[?1l\x1b>"), std::string::npos);
  // Taken again after a suspend, and given back in the crash path too.
  one.screen->resume();
  ASSERT_TRUE(one.terminal->sync());
  EXPECT_NE(one.terminal->last_received().find("\x1b[?1h\x1b="), std::string::npos);
  EXPECT_NE(one.screen->reset_bytes().find("\x1b[?1l\x1b>"), std::string::npos);
}

TEST(WithoutAlternateScreen, LeavingPutsThePromptOnAFreshLineBelowTheLastScreen) {
  for (const char* term : {"vt220", "linux"}) {
    for (bool crash : {false, true}) {
      OneTerminal one(term);
      if (!one.ready()) GTEST_SKIP() << "no terminfo entry for " << term;
      std::vector<std::string> lines(kScreenRows);
      lines[0] = "The title";
      lines[24] = "Your commands are: walk, run";
      CellGrid cells = text_rows(lines);
      one.screen->present(ScreenView{cells, 10, 5, CursorShape::Underline});
      ASSERT_TRUE(one.terminal->sync());
      const std::string reset = one.screen->reset_bytes();
      if (crash) {
        one.terminal->feed(reset);
      } else {
        one.screen->leave();
        ASSERT_TRUE(one.terminal->sync());
      }
      const std::string what = std::string(term) + (crash ? " after a crash" : " after leaving");
      ASSERT_FALSE(one.screen->has_alternate_screen()) << what;
      // The last screen, moved up by a line, and the prompt's line blank under it.
      EXPECT_EQ(one.terminal->row_text(23).substr(0, 28), as_u32(lines[24])) << what;
      EXPECT_EQ(one.terminal->row_text(24).substr(0, 5), U"     ") << what;
      EXPECT_EQ(one.terminal->cursor_row(), 24) << what;
      EXPECT_EQ(one.terminal->cursor_column(), 0) << what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminfoScreenTest,
    testing::Values(Kind{"xterm-256color", true, ColourDepth::Cube}, Kind{"xterm", true, ColourDepth::Eight},
                    Kind{"linux", true, ColourDepth::Eight, false}, Kind{"tmux-256color", true, ColourDepth::Cube},
                    Kind{"xterm-direct", true, ColourDepth::Direct}, Kind{"xterm-16color", true, ColourDepth::Sixteen},
                    Kind{"xterm-256color", false, ColourDepth::Cube}, Kind{"xterm", false, ColourDepth::Eight}),
    [](const testing::TestParamInfo<Kind>& info) {
      std::string name = info.param.term;
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name + (info.param.utf8 ? "_utf8" : "_c_locale");
    });

}  // namespace
}  // namespace drovak
