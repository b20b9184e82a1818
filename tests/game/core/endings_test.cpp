// The victory and the death screens, and the counting pauses around them.

#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace drovak::testing {
namespace {

// Runs the victory and death screens and compares the text, cursor and colours they leave behind
// with fixed expectations. The fake clock does not wait; each counting pause is recorded as an
// event with a copy of the screen at its start. Those copies show the order of events, since
// victory pauses after writing its screen, while death pauses first and then clears and writes.
class Endings : public GameTest {
 protected:
  // Reads row r, counted from 1, out of the screen stored with the pause, because the live console
  // may have been cleared since. The pause index counts from 0 and is not checked, so a test
  // asserts the number of pauses first.
  std::string pause_row(std::size_t pause, int r) const {
    return trimmed_row_text(fake.pauses()[pause]->screen.cells, r);
  }
};

TEST_F(Endings, VictoryScreenThenItsPause) {
  // Something for the victory screen to clear: if it stayed, the rows compared below would not
  // match.
  console.write_text("old text");
  state.score = 1234;
  EXPECT_EQ(show_victory(game), EntryPoint::GameOver);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "                             **   VICTORY!  **",
                         "",
                         "",
                         "",
                         "",
                         "",
                         "",
                         "",
                         "                      * Your buddies welcome you back!",
                         "",
                         "*  The company commander awards you the bronze star for your heroic actions",
                         "",
                         "                           Your final score was 1234",
                     }));
  EXPECT_EQ(console.cursor_row(), 14);
  EXPECT_EQ(console.cursor_column(), 1);
  // Adding 128 sets the blink bit, so the stars on both sides of the title blink in colour 12
  // while the title stands steady in 14.
  EXPECT_EQ(attr(1, 30), 12 + 128);
  EXPECT_EQ(attr(1, 35), 14);
  EXPECT_EQ(attr(1, 45), 12 + 128);
  EXPECT_EQ(attr(9, 23), 9 + 128);
  EXPECT_EQ(attr(9, 25), 11);
  EXPECT_EQ(attr(11, 1), 11 + 128);
  EXPECT_EQ(attr(11, 4), 9);
  EXPECT_EQ(attr(13, 28), 11);
  EXPECT_EQ(attr(13, 49), 13);
  // The pause comes after the last line.
  ASSERT_EQ(fake.pauses().size(), 1u);
  EXPECT_EQ(fake.pauses()[0]->number, 5000);
  EXPECT_EQ(pause_row(0, 13), "                           Your final score was 1234");
}

TEST_F(Endings, DeathScreenShowsTheScoreLessAHundredAfterItsPause) {
  struct Case {
    Number score;
    const char* line;
  };
  // 385 - 100 = 285, 28 - 100 = -72 and 100 - 100 = 0. A number that is not negative has a blank
  // in the place of the minus sign, hence the two blanks before 285 and 0.
  const Case cases[] = {
      {385, "                         * Your final score was  285 ."},
      {28, "                         * Your final score was -72 ."},
      {100, "                         * Your final score was  0 ."},
  };
  for (const Case& c : cases) {
    console.clear_screen();
    // The trace keeps every event, so without this the second case would count two pauses.
    fake.trace.events.clear();
    console.write_text("I guess you know what happens to people who 'end' up in the jungle?");
    console.end_line();
    state.score = c.score;
    EXPECT_EQ(show_death(game), EntryPoint::GameOver);
    // The hundred comes off the number shown, not off the score in the state.
    EXPECT_EQ(state.score, c.score);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "",
                           "",
                           "",
                           "",
                           "",
                           "  * Your bloody body lies unfound - except by the creatures of the jungle...",
                           "",
                           "                         * You didn't make it, Soldier",
                           "",
                           c.line,
                       }));
    // The score stands in row 10, so one empty row is left between it and the cursor.
    EXPECT_EQ(console.cursor_row(), 12);
    // The last words of the game stand through the pause; only then the screen is cleared.
    ASSERT_EQ(fake.pauses().size(), 1u);
    EXPECT_EQ(fake.pauses()[0]->number, 2000);
    EXPECT_EQ(pause_row(0, 1), "I guess you know what happens to people who 'end' up in the jungle?");
  }
  // Cleared in blinking yellow; the parts in their colours.
  EXPECT_EQ(attr(1, 1), 14 + 128);
  EXPECT_EQ(attr(6, 3), 14 + 128);
  EXPECT_EQ(attr(6, 5), 12);
  EXPECT_EQ(attr(6, 35), 15);
  EXPECT_EQ(attr(6, 37), 12);
  EXPECT_EQ(attr(8, 26), 14 + 128);
  EXPECT_EQ(attr(8, 28), 11);
  EXPECT_EQ(attr(10, 28), 9);
  // These columns belong to the last case, a score of 0: column 49 is the blank for the sign, 50
  // the digit and 52 the full stop. The sign's blank has the number's colour.
  EXPECT_EQ(attr(10, 49), 15);
  EXPECT_EQ(attr(10, 50), 15);
  EXPECT_EQ(attr(10, 52), 9);
}

}  // namespace
}  // namespace drovak::testing
