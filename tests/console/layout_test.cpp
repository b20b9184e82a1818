#include <gtest/gtest.h>

#include <functional>

#include "tests/support/console_rig.h"

namespace drovak {
namespace {

using testing::ConsoleRig;

// The same numbers below a bound on every run, for the tests of random writing.
struct Draws {
  std::uint32_t state;
  std::uint32_t operator()(std::uint32_t below) {
    state = state * 1664525U + 1013904223U;
    return (state >> 8) % below;
  }
};

TEST(Console, StartsBlankWithTheCursorHiddenAtTheTopLeft) {
  ConsoleRig rig;
  const ScreenView view = rig.console.view();
  EXPECT_EQ(view.cursor_row, 1);
  EXPECT_EQ(view.cursor_column, 1);
  EXPECT_EQ(view.cursor, CursorShape::Hidden);
  EXPECT_EQ(rig.console.colour(), 7);
  for (const Cell& c : view.cells) ASSERT_EQ(c, Cell{});
}

TEST(Console, ColourNumbersGiveAttributes) {
  struct Case {
    int colour;
    std::uint8_t attr;
  };
  // Colours 0 to 15 are used as they are; from 16 on, the attribute is the colour less 16 with bit
  // 7 set, so 20 gives 4 + 128 = 132.
  const Case cases[] = {{0, 0}, {7, 7}, {10, 10}, {15, 15}, {16, 128}, {20, 132}, {31, 143}};
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.console.set_colour(c.colour);
    rig.console.write_text("x");
    EXPECT_EQ(rig.at(1, 1).attr, c.attr) << "colour " << c.colour;
  }
}

// Each case writes from a prepared cursor and checks where things landed.
struct LayoutCase {
  const char* name;
  int row, column;  // cursor before
  std::function<void(Console&)> write;
  int end_row, end_column;                         // cursor after
  std::vector<std::pair<int, std::string>> lines;  // screen lines to check
};

TEST(Console, ItemPlacementAndLineAdvance) {
  // The lambdas below capture these strings by reference, so they must outlive the table.
  const std::string eighty(80, 'a');
  const std::string ninety(90, 'b');
  // A case a line or two, its fields in order: kept as written.
  // clang-format off
  const LayoutCase cases[] = {
      {"exactly 80 characters then a line end moves down one line", 1, 1,
       [&](Console& c) { c.write_text(eighty); c.end_line(); }, 2, 1, {{1, eighty}, {2, ""}}},
      {"80 characters leave the cursor in column 81", 1, 1,
       [&](Console& c) { c.write_text(eighty); }, 1, 81, {{1, eighty}}},
      {"an item that does not fit starts on the next line", 3, 75,
       [](Console& c) { c.write_text("0123456789"); }, 4, 11, {{3, ""}, {4, "0123456789"}}},
      {"an item that fits exactly stays on its line", 3, 71,
       [](Console& c) { c.write_text("0123456789"); }, 3, 81,
       {{3, std::string(70, ' ') + "0123456789"}, {4, ""}}},
      {"an empty item never moves, not even from column 81", 2, 1,
       [&](Console& c) { c.write_text(eighty); c.write_text(""); }, 2, 81, {{3, ""}}},
      {"an item after a full line goes to the next line", 1, 1,
       [&](Console& c) { c.write_text(eighty); c.write_text("x"); }, 2, 2, {{2, "x"}}},
      {"an item longer than 80 from column 1 runs on", 1, 1,
       [&](Console& c) { c.write_text(ninety); }, 2, 11,
       {{1, std::string(80, 'b')}, {2, std::string(10, 'b')}}},
      {"an item longer than 80 from column 5 starts on the next line", 1, 5,
       [&](Console& c) { c.write_text(ninety); }, 3, 11,
       {{1, ""}, {2, std::string(80, 'b')}, {3, std::string(10, 'b')}}},
      {"a number is one item with its sign position and trailing blank", 1, 76,
       [](Console& c) { c.write_number(-123); c.write_number(45); }, 2, 5,
       {{1, std::string(75, ' ') + "-123"}, {2, " 45"}}},
      {"a number that does not fit moves on", 1, 77,
       [](Console& c) { c.write_number(-123); }, 2, 6, {{1, ""}, {2, "-123"}}},
      {"character writing does no item placement", 1, 78,
       [](Console& c) { c.write_chars("abcde"); }, 2, 3,
       {{1, std::string(77, ' ') + "abc"}, {2, "de"}}},
  };
  // clang-format on
  for (const LayoutCase& c : cases) {
    ConsoleRig rig;
    rig.console.move_cursor(c.row, std::min(c.column, 80));
    c.write(rig.console);
    EXPECT_EQ(rig.console.cursor_row(), c.end_row) << c.name;
    EXPECT_EQ(rig.console.cursor_column(), c.end_column) << c.name;
    for (const auto& [row, text] : c.lines) EXPECT_EQ(rig.line(row), text) << c.name;
  }
}

TEST(Console, LineEndOnLines24And25ScrollsOnlyLines1To24) {
  for (const int row : {24, 25}) {
    ConsoleRig rig;
    for (int r = 1; r <= 25; ++r) {
      rig.console.move_cursor(r, 1);
      rig.console.write_chars("line " + std::to_string(r));
    }
    // Changed only after the rows are filled, so the attribute of the blank row shows which colour
    // the scroll used.
    rig.console.set_colour(12);
    rig.console.move_cursor(row, 1);
    rig.console.end_line();
    // Both starting rows end on row 24, since row 25 takes no part in the scroll.
    EXPECT_EQ(rig.console.cursor_row(), 24) << row;
    EXPECT_EQ(rig.console.cursor_column(), 1) << row;
    EXPECT_EQ(rig.line(1), "line 2") << row;
    EXPECT_EQ(rig.line(23), "line 24") << row;
    EXPECT_EQ(rig.line(24), "") << row;
    EXPECT_EQ(rig.at(24, 80), (Cell{32, 12})) << "the new line is blank in the current colour";
    EXPECT_EQ(rig.line(25), "line 25") << row;
  }
}

TEST(Console, WritingPastTheEndOfLine25ScrollsAndContinuesOnLine24) {
  ConsoleRig rig;
  rig.console.move_cursor(25, 79);
  // 'x' and 'y' fill columns 79 and 80 without scrolling; only 'z' forces the line advance, and it
  // lands in column 1 of row 24.
  rig.console.write_chars("xyz");
  EXPECT_EQ(rig.line(25), std::string(78, ' ') + "xy");
  EXPECT_EQ(rig.line(24), "z");
  EXPECT_EQ(rig.console.cursor_row(), 24);
  EXPECT_EQ(rig.console.cursor_column(), 2);
}

TEST(Console, ClearScreenBlanksAll25LinesInTheCurrentColour) {
  ConsoleRig rig;
  // Row 25 gets text too, because scrolling leaves that row alone but clearing must not.
  rig.console.move_cursor(25, 1);
  rig.console.write_text("bottom");
  rig.console.move_cursor(10, 40);
  rig.console.write_text("middle");
  rig.console.set_colour(17);
  rig.console.clear_screen();
  EXPECT_EQ(rig.console.cursor_row(), 1);
  EXPECT_EQ(rig.console.cursor_column(), 1);
  for (const Cell& c : rig.console.view().cells) ASSERT_EQ(c, (Cell{32, 129}));
}

// The terminal display compares only the rows the console says it wrote
// since the last present: every other row must be exactly as it was then.
// Random writing, line ends at every row (scrolls among them), clears and
// pictures, with a present now and then.
TEST(Console, EveryRowItChangesIsAmongTheChangedRowsItPresents) {
  ConsoleRig rig;
  Draws next{12345};
  rig.console.present();
  for (int step = 0; step < 3000; ++step) {
    switch (next(10)) {
      case 0: rig.console.end_line(); break;
      case 1: rig.console.move_cursor(static_cast<int>(next(25)) + 1, static_cast<int>(next(80)) + 1); break;
      case 2: rig.console.set_colour(static_cast<int>(next(32))); break;
      case 3:
        if (next(20) == 0) rig.console.clear_screen();
        break;
      case 4:
        if (next(40) == 0) rig.console.writable_cells()[next(kScreenRows * kScreenColumns)] = Cell{'#', 0x1E};
        break;
      default: rig.console.write_text(std::string(next(30) + 1, static_cast<char>('a' + next(26)))); break;
    }
    if (next(4) == 0) rig.console.present();
  }
  const auto& shown = rig.display.presented;
  ASSERT_GT(shown.size(), 500u);
  int unchanged_rows_seen = 0;
  for (std::size_t i = 1; i < shown.size(); ++i) {
    for (int row = 1; row <= kScreenRows; ++row) {
      if ((shown[i].changed_rows & row_bit(row)) != 0) continue;
      ++unchanged_rows_seen;
      ASSERT_EQ(shown[i].row(row), shown[i - 1].row(row)) << "present " << i << ", row " << row;
      for (int column = 1; column <= kScreenColumns; ++column) {
        const std::size_t at = static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1);
        ASSERT_EQ(shown[i].cells[at].attr, shown[i - 1].cells[at].attr) << "present " << i << ", row " << row;
      }
    }
  }
  EXPECT_GT(unchanged_rows_seen, 1000);  // the claim was put to the test
  // Nothing written since the last present, the cells only read: nothing changed.
  rig.console.present();
  (void)rig.console.cells();
  rig.console.present();
  EXPECT_EQ(rig.display.presented.back().changed_rows, 0u);
}

// A display that reads the screen aloud announces the rows the console says
// hold new text, and follows the older text up by the lines it says scrolled.
// Each stretch between two presents writes with a mark of its own (character
// and colour), so a row holds new text exactly when it shows that mark; every
// other row is the last present's row that many lines further down. Random
// writing, line ends at every row, clears and pictures over the whole screen.
TEST(Console, WrittenRowsAndScrolledLinesSayWhatIsNewSinceTheLastPresent) {
  ConsoleRig rig;
  Draws next{987654};
  int stretch = 0;
  const auto mark = [&stretch] {
    return Cell{static_cast<std::uint8_t>(33 + stretch % 94), static_cast<std::uint8_t>((stretch / 94) % 16)};
  };
  rig.console.set_colour(mark().attr);
  rig.console.present();
  bool covered = false;  // cleared, or under a picture, since the last present
  int rows_followed = 0;
  int scrolls_seen = 0;
  for (int step = 0; step < 4000; ++step) {
    switch (next(12)) {
      case 0:
      case 1: rig.console.end_line(); break;
      case 2: rig.console.move_cursor(static_cast<int>(next(25)) + 1, static_cast<int>(next(80)) + 1); break;
      case 3:
        if (next(30) == 0) {
          rig.console.clear_screen();
          covered = true;
        }
        break;
      case 4:
        if (next(60) == 0) {
          rig.console.writable_cells().fill(Cell{'#', 0x1E});
          covered = true;
        }
        break;
      default: rig.console.write_chars(std::string(next(30) + 1, static_cast<char>(mark().code))); break;
    }
    if (next(5) != 0) continue;
    const auto before = rig.display.presented.back();
    rig.console.present();
    const auto& now = rig.display.presented.back();
    for (int row = 1; row <= kScreenRows; ++row) {
      bool marked = false;
      for (int column = 1; column <= kScreenColumns; ++column) {
        marked = marked || (now.code(row, column) == mark().code && now.attr(row, column) == mark().attr);
      }
      const bool written = (now.written_rows & row_bit(row)) != 0;
      ASSERT_EQ(written, marked) << "present " << rig.display.presented.size() << ", row " << row;
      if (written || covered) continue;
      const int from = row == kScreenRows ? row : row + now.scrolled_lines;
      ASSERT_EQ(now.row(row), from <= kScrollRows || row == kScreenRows ? before.row(from) : std::string(80, ' '))
          << "row " << row << " after " << now.scrolled_lines << " scrolled lines";
      ++rows_followed;
    }
    scrolls_seen += now.scrolled_lines > 0 ? 1 : 0;
    covered = false;
    ++stretch;
    rig.console.set_colour(mark().attr);
  }
  EXPECT_GT(rows_followed, 2000);  // the claims were put to the test
  EXPECT_GT(scrolls_seen, 50);
  rig.console.present();
  EXPECT_EQ(rig.display.presented.back().written_rows, 0u);
  EXPECT_EQ(rig.display.presented.back().scrolled_lines, 0);
}

TEST(Console, RedirectedStreamGetsEveryCharacterAndLineAdvance) {
  ConsoleRig rig;
  rig.console.write_text("ab");
  rig.console.write_number(5);
  rig.console.end_line();
  rig.console.move_cursor(1, 79);
  rig.console.write_text("long");  // does not fit: a line advance first
  // The number brings its own blanks, " 5 ". The first line end is the explicit one, the second
  // the advance before "long", which needs four columns where two are left; moving the cursor adds
  // nothing.
  EXPECT_EQ(rig.display.stream, "ab 5 \n\nlong");
}

TEST(Console, CountingPauseIsOneWaitAfterTheTraceAndPresent) {
  ConsoleRig rig;
  rig.console.write_text("paused");
  rig.console.counting_pause(7500);
  ASSERT_EQ(rig.trace.names(), std::vector<std::string>{"pause"});
  EXPECT_EQ(rig.trace.events[0].number, 7500);
  EXPECT_EQ(rig.trace.events[0].screen.trimmed_row(1), "paused");
  ASSERT_EQ(rig.display.presented.size(), 1U);
  EXPECT_EQ(rig.display.presented[0].trimmed_row(1), "paused");
  ASSERT_EQ(rig.clock.waits.size(), 1U);
  // The whole count is asked for as a single wait, not one wait per step.
  EXPECT_EQ(rig.clock.waits[0], 7500 * kCountingPauseStep);
}

TEST(Console, WaitPresentsFirst) {
  ConsoleRig rig;
  rig.console.write_text("shown");
  rig.console.wait(std::chrono::milliseconds(300));
  ASSERT_EQ(rig.display.presented.size(), 1U);
  EXPECT_EQ(rig.display.presented[0].trimmed_row(1), "shown");
  // The milliseconds convert to 300000 microseconds without loss, the unit in which the fake clock
  // logs.
  EXPECT_EQ(rig.clock.waits, std::vector<std::chrono::microseconds>{std::chrono::milliseconds(300)});
  EXPECT_TRUE(rig.trace.events.empty());
}

TEST(Console, BeepIsTracedThenSounded) {
  ConsoleRig rig;
  rig.console.beep();
  EXPECT_EQ(rig.trace.names(), std::vector<std::string>{"bell"});
  EXPECT_EQ(rig.speaker.bells, 1);
}

TEST(Console, ClockServices) {
  ConsoleRig rig;
  rig.clock.tick = 201;
  rig.clock.time = {23, 59, 59, 50};
  EXPECT_EQ(rig.console.timer_tick_byte(), 201);
  // The fraction in the last field rounds the time up to the next second, which here carries
  // through minutes and hours past midnight.
  EXPECT_EQ(rig.console.time_text(), "00:00:00");
}

TEST(Console, PictureLoadedTellsTraceAndDisplay) {
  ConsoleRig rig;
  rig.console.writable_cells()[0] = Cell{'P', 0x1E};
  rig.console.picture_loaded("endvak.scr");
  ASSERT_EQ(rig.trace.names(), std::vector<std::string>{"picture endvak.scr"});
  EXPECT_EQ(rig.trace.events[0].screen.cells[0], (Cell{'P', 0x1E}));
  EXPECT_EQ(rig.display.pictures, 1);
}

}  // namespace
}  // namespace drovak
