// Whole games through play_game, from the menu to an end screen.

#include <gtest/gtest.h>

#include "console/program_end.h"
#include "tests/game/game_fixture.h"

namespace drovak::testing {
namespace {

class WholeGame : public ::testing::Test {
 protected:
  // Plays from the set-up of the tables to the end screen with these keys.
  void play(std::string_view keys) {
    fake.keyboard.type(keys);
    fill_fixed_tables(state, console, random);
    play_game(state, console, random);
  }

  std::string row(int r) const { return trimmed_row_text(console.view().cells, r); }
  // The screen as it stood when the death screen's pause began.
  std::vector<std::string> before_the_end() const {
    std::vector<std::string> rows;
    const CellGrid& cells = fake.pauses().at(0)->screen.cells;
    for (int r = 1; r <= kScreenRows; ++r) rows.push_back(trimmed_row_text(cells, r));
    return rows;
  }

  FakePlatform fake;
  Console console{fake.platform};
  Random random;
  GameState state;
};

constexpr const char* kMenu = "Your commands are: Walk Talk Run Gun Status Gren Knife Kick Punch Flame End";

TEST_F(WholeGame, QuittingAtTheFirstPromptScores285) {
  play("status\nend\n");
  const std::vector<std::string> screen = before_the_end();
  EXPECT_EQ(screen[0], "Strength = 150       Enemy strength = 0");
  EXPECT_EQ(screen[1], "");
  EXPECT_EQ(screen[2], "Command> status");
  EXPECT_EQ(screen[3], "");
  EXPECT_EQ(screen[4], "Status");
  EXPECT_EQ(screen[16], "Score =  385");
  EXPECT_EQ(screen[17], "Quadrant ( 1 )");
  EXPECT_EQ(screen[19], "Command> end");
  EXPECT_EQ(screen[20], "You are now facing a Soldier .");  // the kind that would come next
  EXPECT_EQ(screen[21], "I guess you know what happens to people who 'end' up in the jungle?");
  EXPECT_EQ(screen[24], kMenu);
  EXPECT_EQ(row(10), "                         * Your final score was  285 .");
  EXPECT_EQ(state.score, 385);
}

TEST_F(WholeGame, WalkKillAndLootThenTheNextQuadrant) {
  // Tick 0: the first enemy is a Soldier (50); the grenade kills it, the dead
  // Soldier leaves two flamethrower charges, and the next pass scores them.
  play("walk\ngren\nstatus\nEND\n");
  const std::vector<std::string> expected = {
      "",
      "Strength = 150       Enemy strength = 0",
      "",
      "Command> status",
      "",
      "Status",
      "----------",
      "Strength =  150",
      "Guns     =  1",
      "Knives   =  1",
      "Dollars  =  0",
      "Grenades =  1",
      "Flamethrowers     =  1",
      "Good luck charms  =  0",
      "Rounds            =  6",
      "F-Thrower charges =  3",
      "Dogtags           =  0",
      "Score =  485",
      "Quadrant ( 2 )",
      "",
      "Command> END",
      "You are now facing a Soldier .",
      "I guess you know what happens to people who 'end' up in the jungle?",
      "",
      kMenu,
  };
  EXPECT_EQ(before_the_end(), expected);
  EXPECT_EQ(state.met_strength_total, 50);
  EXPECT_EQ(row(10), "                         * Your final score was  385 .");
}

TEST_F(WholeGame, WalkingIntoQuadrant25WinsBeforeThatEnemyActs) {
  // Keys found for tick 0 by game_seed_search --win 0.
  play(
      "walk\ngren\nwalk\ngun\nwalk\nrun\ngun\nwalk\ntalk\nwalk\ngren\nwalk\n"
      "talk\nwalk\nrun\nwalk\ngun\nwalk\nrun\nwalk\ngren\nwalk\ngren\nwalk\n"
      "talk\nwalk\ngun\nwalk\ntalk\nwalk\ngun\nwalk\nflame\nwalk\nflame\n"
      "walk\nflame\nwalk\ngun\nwalk\nflame\nwalk\nflame\nwalk\nflame\nwalk\n"
      "gun\nwalk\nflame\nwalk\n");
  EXPECT_EQ(state.quadrant, 25);
  EXPECT_TRUE(enemy_present(state));  // the 25th enemy came in, and never struck
  EXPECT_EQ(state.enemy_strike_pending, 0);
  EXPECT_EQ(row(1), "                             **   VICTORY!  **");
  EXPECT_EQ(row(13) + " ", "                           Your final score was" + number_text(state.score));
  ASSERT_EQ(fake.pauses().size(), 1u);
  EXPECT_EQ(fake.pauses()[0]->number, 5000);
}

TEST_F(WholeGame, EndOfInputEndsTheProgramFromInsideTheGame) {
  fake.keyboard.type("walk\n");
  fill_fixed_tables(state, console, random);
  EXPECT_THROW(play_game(state, console, random), ProgramEnd);
}

}  // namespace
}  // namespace drovak::testing
