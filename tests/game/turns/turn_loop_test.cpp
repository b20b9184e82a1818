// The top of the turn loop: victory, the enemy's blow, death, the status line,
// and on passes without an enemy the next kind, the quadrant, the drop rule and
// the score.

#include <gtest/gtest.h>

#include "game/core/score.h"
#include "tests/game/game_fixture.h"

namespace drovak::testing {
namespace {

class TurnTop : public GameTest {};

TEST_F(TurnTop, FirstPassShowsFullStrengthChoosesAKindAndScores385) {
  // Seed 0: hit location 1, kind 3, drop roll 73 (nothing dropped).
  const Random before = random;
  EXPECT_EQ(turn_top(game), EntryPoint::CommandPrompt);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Strength = 150       Enemy strength = 0"}));
  EXPECT_EQ(draws_since(before), 3);
  EXPECT_EQ(state.enemy_kind, kSoldier);
  EXPECT_EQ(state.quadrant, 1);
  EXPECT_EQ(state.score, 385);
  // The colours: labels bright white, the player's number light red, the enemy's light cyan.
  EXPECT_EQ(attr(1, 1), 15);
  EXPECT_EQ(attr(1, 12), 12);
  EXPECT_EQ(attr(1, 17), 12);  // the six blanks keep the number's colour
  EXPECT_EQ(attr(1, 23), 15);
  EXPECT_EQ(attr(1, 40), 11);
}

TEST_F(TurnTop, PendingBlowLandsBeforeTheStatusLine) {
  face(kSniper, 33);
  state.enemy_strike_pending = 1;
  state.score = 777;
  arrange({{5, 1, 3, 3}});  // the head
  const Random before = random;
  EXPECT_EQ(turn_top(game), EntryPoint::CommandPrompt);
  // With tick byte 0 the Sniper's blow takes 9.
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "The Sniper gets you in the head .",
                         "Strength = 141       Enemy strength = 33",
                     }));
  EXPECT_EQ(state.strength, 141);
  EXPECT_EQ(state.enemy_strike_pending, 0);
  EXPECT_EQ(draws_since(before), 1);  // only the hit location: an enemy is present
  EXPECT_EQ(state.score, 777);        // not recomputed while the enemy stands
  EXPECT_EQ(attr(1, 1), 10);
  EXPECT_EQ(attr(1, 5), 9);
  EXPECT_EQ(attr(1, 28), 30 - 16 + 128);  // the body part blinks in yellow
}

TEST_F(TurnTop, NoBlowWithoutAPendingStrike) {
  face(kLeftistTerrorist, 40);
  EXPECT_EQ(turn_top(game), EntryPoint::CommandPrompt);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Strength = 150       Enemy strength = 40"}));
  EXPECT_EQ(state.strength, 150);
}

TEST_F(TurnTop, BlowThatTakesTheLastStrengthLeadsToDeathWithoutAStatusLine) {
  face(kUntrainedSoldier, 10);
  state.strength = 5;  // the Untrained Soldier's blow takes exactly 5
  state.enemy_strike_pending = 1;
  EXPECT_EQ(turn_top(game), EntryPoint::Death);
  EXPECT_EQ(state.strength, 0);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].rfind("The Untrained Soldier gets you in the", 0), 0u);
}

TEST_F(TurnTop, StrengthAlreadyGoneIsFoundWithoutABlow) {
  // After a burn or a fragment the player may enter the pass with nothing left.
  state.strength = -3;
  face(kSoldier, 0);
  EXPECT_EQ(turn_top(game), EntryPoint::Death);
  EXPECT_TRUE(lines().empty());
}

TEST_F(TurnTop, Quadrant25WinsBeforeAnyDrawOrPendingBlow) {
  face(kStrikeEagle, 300);
  state.quadrant = 25;
  state.enemy_strike_pending = 1;
  state.strength = 1;
  const Random before = random;
  EXPECT_EQ(turn_top(game), EntryPoint::Victory);
  EXPECT_EQ(draws_since(before), 0);
  EXPECT_EQ(state.strength, 1);
  EXPECT_TRUE(lines().empty());
}

TEST_F(TurnTop, BeatenEnemyShowsItsFinalStrengthBeforeTheNextKindIsChosen) {
  face(kStrikeEagle, -42);  // an F-15 brought down by a shot with damage to spare
  state.quadrant = 7;
  EXPECT_EQ(turn_top(game), EntryPoint::CommandPrompt);
  EXPECT_EQ(lines()[0], "Strength = 150       Enemy strength =-42");
  EXPECT_EQ(state.quadrant, 8);
}

TEST_F(TurnTop, DropRuleTakesOneCarriedItemWithItsMessage) {
  arrange({{5, 1, 1, 5}, {5, 1, 1, 5}, {100, 1, 20, 20}, {10, 1, 2, 2}});
  EXPECT_EQ(turn_top(game), EntryPoint::CommandPrompt);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "Strength = 150       Enemy strength = 0",
                         "You seem to have dropped a knife in your hurry!",
                     }));
  EXPECT_EQ(state.inventory[kKnife], 0);
  EXPECT_EQ(state.score, 385 - 5);  // the score counts the loss at once
  EXPECT_EQ(attr(2, 1), 6);
  EXPECT_EQ(attr(2, 28), 20 - 16 + 128);
  EXPECT_EQ(attr(2, 34), 6);
}

TEST_F(TurnTop, DropRuleSparesTheGunTheFlamethrowerAndItemsNotCarried) {
  struct Case {
    double drop_roll;
    double item_roll;
    bool dropped;
  };
  // new_game gives items 1, 2, 5, 6, 9, 10 and none of 3, 4, 7, 8.
  const Case cases[] = {
      {21, 0, false}, {100, 0, false}, {20, 1, false}, {20, 6, false}, {1, 1, false}, {20, 3, false},
      {20, 4, false}, {20, 7, false},  {20, 8, false}, {1, 5, true},   {20, 9, true}, {20, 10, true},
  };
  for (const Case& c : cases) {
    GameState fresh = state;
    Random fresh_random = random;
    if (c.drop_roll > 20) {
      arrange_draws(fresh_random, {{5, 1, 1, 5}, {5, 1, 1, 5}, {100, 1, c.drop_roll, c.drop_roll}});
    } else {
      arrange_draws(
          fresh_random,
          {{5, 1, 1, 5}, {5, 1, 1, 5}, {100, 1, c.drop_roll, c.drop_roll}, {10, 1, c.item_roll, c.item_roll}});
    }
    Game other{fresh, console, fresh_random};
    const Random before = fresh_random;
    turn_top(other);
    int changed = 0;
    for (int k = 1; k <= kItems; ++k) changed += state.inventory[k] != fresh.inventory[k];
    EXPECT_EQ(changed, c.dropped ? 1 : 0) << "drop roll " << c.drop_roll << " item " << c.item_roll;
    if (c.dropped) {
      const int item = static_cast<int>(c.item_roll);
      EXPECT_EQ(fresh.inventory[item], state.inventory[item] - 1) << "item " << item;
    }
    // The item roll is made only on a drop roll of 20 or less.
    EXPECT_EQ(draws_between(before, fresh_random), c.drop_roll > 20 ? 3 : 4) << "drop roll " << c.drop_roll;
  }
}

TEST(Score, WeighsEveryItemAndAddsStrengthAndEnemiesMet) {
  GameState state;
  EXPECT_EQ(score_of(state), 0);
  state.strength = 150;
  state.inventory = {0, 1, 1, 0, 0, 2, 1, 0, 0, 6, 1};
  EXPECT_EQ(score_of(state), 385);
  struct Case {
    int item;
    Number weight;
  };
  const Case weights[] = {{1, 10}, {2, 5}, {3, 1}, {4, 1}, {5, 50}, {6, 10}, {7, 10}, {8, 100}, {9, 10}, {10, 50}};
  for (const Case& c : weights) {
    GameState one;
    one.inventory[c.item] = 3;
    EXPECT_EQ(score_of(one), 3 * c.weight) << "item " << c.item;
  }
  GameState mixed;
  mixed.strength = -12;
  mixed.met_strength_total = 435;
  mixed.inventory[kDollarBill] = 57;
  mixed.inventory[kDogtag] = 2;
  EXPECT_EQ(score_of(mixed), -12 + 435 + 57 + 200);
}

TEST(Score, DropRuleExclusions) {
  GameState state;
  state.inventory = {0, 1, 1, 0, 3, 2, 1, 0, 1, 6, 1};  // no punch, no charm
  // By item index: the gun and the flamethrower are carried but never dropped.
  const bool droppable[] = {false, false, true, false, true, true, false, false, true, true, true};
  for (int item = 1; item <= kItems; ++item) {
    EXPECT_EQ(may_drop(state, item), droppable[item]) << "item " << item;
  }
}

TEST_F(TurnTop, CommandPromptLeavesAnEmptyLineAndReadsTheLineAsTyped) {
  fake.keyboard.type("  walk \n");
  console.write_text("x");
  console.end_line();
  EXPECT_EQ(command_prompt(game), EntryPoint::RecogniseCommand);
  EXPECT_EQ(state.command, "  walk ");
  EXPECT_EQ(lines(), (std::vector<std::string>{"x", "", "Command>   walk"}));
  EXPECT_EQ(attr(3, 1), 14);
  EXPECT_EQ(attr(3, 8), 4);
  EXPECT_EQ(attr(3, 12), 13);
}

}  // namespace
}  // namespace drovak::testing
