// The curses display against a terminal emulator: every cell's glyph and colours
// as the console holds them, for the kinds of terminal players have.

#include "platform/terminal/curses_screen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal/palette.h"
#include "platform/terminal/terminal_glyphs.h"
#include "tests/terminal/vterm_terminal.h"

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
    cells[static_cast<std::size_t>(i)] = Cell{static_cast<std::uint8_t>('A' + i % 26), static_cast<std::uint8_t>(fg | bg << 4)};
  }
  return cells;
}

class CursesScreenTest : public testing::TestWithParam<Kind> {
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
    screen_ = CursesScreen::open({kind.term, terminal_->out(), terminal_->in(), kind.utf8});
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
      bool colour_ok = !VTERM_COLOR_IS_DEFAULT_BG(&got.bg) && (!shows_foreground || !VTERM_COLOR_IS_DEFAULT_FG(&got.fg));
      if (kind.depth == ColourDepth::Direct) {
        auto rgb_is = [](const VTermColor& c, std::uint32_t rgb) {
          if (VTERM_COLOR_IS_INDEXED(&c)) return rgb == 0 && c.indexed.idx == 0;  // black from the palette
          return (std::uint32_t{c.rgb.red} << 16 | std::uint32_t{c.rgb.green} << 8 | c.rgb.blue) == rgb;
        };
        colour_ok = colour_ok && rgb_is(got.bg, pc_to_rgb(bg));
        if (shows_foreground) colour_ok = colour_ok && rgb_is(got.fg, pc_to_rgb(fg));
      } else {
        colour_ok = colour_ok && VTERM_COLOR_IS_INDEXED(&got.bg) && got.bg.indexed.idx == pc_to_terminal_index(bg);
        if (shows_foreground) {
          bool eight = kind.depth == ColourDepth::Eight;
          int want_index = eight ? pc_to_terminal_index(fg & 7) : pc_to_terminal_index(fg);
          colour_ok = colour_ok && VTERM_COLOR_IS_INDEXED(&got.fg) && got.fg.indexed.idx == want_index &&
                      (got.attrs.bold != 0) == (eight && fg >= 8);
        }
      }
      if (!glyph_ok || !colour_ok) {
        ++wrong;
        ADD_FAILURE() << describe(kind) << ": row " << row + 1 << " column " << column + 1 << " code "
                      << int{want.code} << " attr " << int{want.attr} << ": shows U+" << std::hex
                      << static_cast<std::uint32_t>(glyph) << " wanted U+" << static_cast<std::uint32_t>(wanted)
                      << std::dec << (colour_ok ? "" : ", wrong colours");
      }
    }
  }

  std::unique_ptr<VtermTerminal> terminal_;
  std::unique_ptr<CursesScreen> screen_;
  std::string saved_locale_;
};

TEST_P(CursesScreenTest, ShowsEveryCodeInEveryColourOnItsOwnBackground) {
  CellGrid cells = every_code_and_colour();
  present(cells);
  expect_screen(cells);
}

TEST_P(CursesScreenTest, ColoursStayRightWhenTheScreenChangesToOtherColours) {
  CellGrid cells = every_code_and_colour();
  present(cells);
  CellGrid others = same_colour_cells();
  present(others);
  expect_screen(others);
  present(cells);
  expect_screen(cells);
}

TEST_P(CursesScreenTest, ChangesScrollsAndBlinkingKeepTheScreenRight) {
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

TEST_P(CursesScreenTest, TheCursorShowsOnlyWhileALineIsTyped) {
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
      EXPECT_EQ(terminal_->cursor_shape(), step.shape == CursorShape::Block ? VTERM_PROP_CURSORSHAPE_BLOCK
                                                                            : VTERM_PROP_CURSORSHAPE_UNDERLINE);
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

TEST_P(CursesScreenTest, ATooSmallTerminalShowsTheNoticeAndTheScreenComesBackWhole) {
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

TEST_P(CursesScreenTest, TheLastScreenIsWrittenWithItsColoursDownToTheCursorsLine) {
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
      if (GetParam().depth != ColourDepth::Direct) {
        EXPECT_TRUE(VTERM_COLOR_IS_INDEXED(&got.fg));
        EXPECT_EQ(got.fg.indexed.idx, GetParam().depth == ColourDepth::Eight ? pc_to_terminal_index(foreground_of(want.attr) & 7)
                                                                             : pc_to_terminal_index(foreground_of(want.attr)));
      }
      EXPECT_FALSE(VTERM_COLOR_IS_DEFAULT_BG(&got.bg));
    }
  }
  // The shell's prompt goes on the cursor's line, which was empty.
  EXPECT_EQ(terminal_->cursor_row(), 3);
  EXPECT_EQ(terminal_->cursor_column(), 0);
  EXPECT_EQ(terminal_->row_text(10)[0], U' ');
}

INSTANTIATE_TEST_SUITE_P(Terminals, CursesScreenTest,
                         testing::Values(Kind{"xterm-256color", true, ColourDepth::Sixteen},
                                         Kind{"xterm", true, ColourDepth::Eight},
                                         Kind{"linux", true, ColourDepth::Eight, false},
                                         Kind{"tmux-256color", true, ColourDepth::Sixteen},
                                         Kind{"xterm-direct", true, ColourDepth::Direct},
                                         Kind{"xterm-256color", false, ColourDepth::Sixteen},
                                         Kind{"xterm", false, ColourDepth::Eight}),
                         [](const testing::TestParamInfo<Kind>& info) {
                           std::string name = info.param.term;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name + (info.param.utf8 ? "_utf8" : "_c_locale");
                         });

}  // namespace
}  // namespace drovak
