// The weapon commands.

#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"
#include "game/weapons/weapons.h"

namespace drovak::testing {
namespace {

// The tests set up one encounter through the members inherited from GameTest, run a weapon
// command, and then check four things: the EntryPoint it returns, the console lines, the changed
// state and the number of random draws.
class Weapons : public GameTest {
 protected:
  // A refusal names the prompt, changes nothing and draws nothing.
  void expect_refusal(EntryPoint (*command)(Game&), const std::string& line) {
    // Tests call this several times in a row, and lines() must hold this command's one line and
    // nothing from the call before.
    console.clear_screen();
    // Both copies are taken just before the command runs, so a test may change state freely
    // between two refusals.
    const GameState before = state;
    const Random random_before = random;
    EXPECT_EQ(command(game), EntryPoint::CommandPrompt) << line;
    EXPECT_EQ(lines(), (std::vector<std::string>{line}));
    // The whole inventory is compared, not just the item the command needs, so a refusal that used
    // up anything would fail here.
    EXPECT_EQ(state.inventory, before.inventory) << line;
    EXPECT_EQ(state.enemy_strength, before.enemy_strength) << line;
    EXPECT_EQ(state.strength, before.strength) << line;
    EXPECT_EQ(state.enemy_strike_pending, before.enemy_strike_pending) << line;
    EXPECT_EQ(draws_since(random_before), 0) << line;
  }
};

// Both items are missing at first, so the first refusal proves that rounds are checked before the
// gun. Giving 3 rounds then lets the second check show itself.
TEST_F(Weapons, GunRefusesWithoutRoundsFirstThenWithoutAGun) {
  face_fresh(kSoldier);
  state.inventory[kRound] = 0;
  state.inventory[kMachineGun] = 0;
  expect_refusal(fire_gun, "You're out of rounds!");
  state.inventory[kRound] = 3;
  expect_refusal(fire_gun, "You don't have a gun!");
  EXPECT_EQ(attr(1, 1), 8);
}

// Damage equal to the strength already kills: 25 against 25. The Sniper at 70 hit for 74 ends at
// 0, not -4, while the F-15 at 30 ends at 30 - 74 = -44. A Sniper left with 1 has a strike
// pending, but an F-15 left with 300 - 74 = 226 has none.
TEST_F(Weapons, GunKillsWoundsOrGlancesOffTheF15) {
  struct Case {
    int kind;
    Number strength;
    double damage;
    EntryPoint entry;
    Number left;
    Number pending;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1,
       25,
       25,
       EntryPoint::LootDeadEnemy,
       0,
       0,
       {"You fire a round into the Untrained Soldier .",
        "The Untrained Soldier dies with a gaping wound in his chest!"}},
      {4,
       70,
       74,
       EntryPoint::LootDeadEnemy,
       0,
       0,
       {"You fire a round into the Sniper .", "The Sniper dies with a gaping wound in his chest!"}},
      {4, 70, 69, EntryPoint::TurnTop, 1, 1, {"Your bullet wounds the Sniper"}},
      {5, 300, 74, EntryPoint::TurnTop, 226, 0, {"Your bullet strikes the pilot glancingly!"}},
      // The wreck keeps what the shot left of it, below 0.
      {5,
       30,
       74,
       EntryPoint::LootDeadEnemy,
       -44,
       0,
       {"You fire a round into the F-15 Strike Eagle .",
        "The F-15 Strike Eagle explodes, killing the pilot and gunner!"}},
  };
  for (const Case& c : cases) {
    console.clear_screen();
    face(c.kind, c.strength);
    state.enemy_strike_pending = 0;
    state.inventory[kRound] = 6;
    // The table uses 25 and 74, the first and last of the 50 values that start at 25. Giving the
    // damage twice pins the draw to that one value.
    arrange({{50, 25, c.damage, c.damage}});
    // Copied after arrange, so that only the draw made by the command itself is counted below.
    const Random before = random;
    EXPECT_EQ(fire_gun(game), c.entry) << "kind " << c.kind << " damage " << c.damage;
    EXPECT_EQ(lines(), c.lines);
    EXPECT_EQ(state.enemy_strength[c.kind], c.left) << "kind " << c.kind;
    EXPECT_EQ(state.enemy_strike_pending, c.pending) << "kind " << c.kind;
    // A shot costs one round of the 6 whether it kills, wounds or glances off.
    EXPECT_EQ(state.inventory[kRound], 5);
    EXPECT_EQ(draws_since(before), 1);
  }
}

// No damage is arranged here, so the test counts on a fresh F-15 outlasting the one shot. The
// second command then starts from the count of 0 that the first one left, not from a value set by
// hand.
TEST_F(Weapons, LastRoundIsFiredThenTheGunIsEmpty) {
  face_fresh(kStrikeEagle);
  state.inventory[kRound] = 1;
  EXPECT_EQ(fire_gun(game), EntryPoint::TurnTop);
  EXPECT_EQ(state.inventory[kRound], 0);
  expect_refusal(fire_gun, "You're out of rounds!");
}

// Same order as for the gun: with both missing, the charges are named first, and the missing
// flamethrower shows only once there is a charge.
TEST_F(Weapons, FlameRefusesWithoutChargesFirstThenWithoutAFlamethrower) {
  face_fresh(kLeftistTerrorist);
  state.inventory[kFlameCharge] = 0;
  state.inventory[kFlamethrower] = 0;
  expect_refusal(use_flamethrower, "You're out of charges!");
  state.inventory[kFlameCharge] = 1;
  expect_refusal(use_flamethrower, "You don't have a flamethrower!");
}

// The rolls 2 and 3 sit on either side of the limit. A burn costs the player 20 strength, 150 to
// 130, and returns to TurnTop instead of the loot, although the enemy is dead in both outcomes.
TEST_F(Weapons, FlameAlwaysKillsAndBurnsTheThrowerOnOneOrTwo) {
  struct Case {
    int kind;
    double roll;
    EntryPoint entry;
    Number strength;
    std::vector<std::string> lines;
  };
  // The burn text names no enemy, so the F-15 and the soldier share it, and it replaces the usual
  // death line.
  const std::vector<std::string> burn = {
      "You nailed the sucker, but a massive fire started and you were severely burned", "before you got out!"};
  const Case cases[] = {
      {5, 3, EntryPoint::LootDeadEnemy, 150, {"The F-15 Strike Eagle explodes into flame!"}},
      {4, 10, EntryPoint::LootDeadEnemy, 150, {"The Sniper dies in flaming agony!"}},
      {5, 2, EntryPoint::TurnTop, 130, burn},
      {1, 1, EntryPoint::TurnTop, 130, burn},
  };
  for (const Case& c : cases) {
    console.clear_screen();
    face_fresh(c.kind);
    state.strength = 150;
    state.inventory[kFlameCharge] = 2;
    arrange({{10, 1, c.roll, c.roll}});
    const Random before = random;
    EXPECT_EQ(use_flamethrower(game), c.entry) << "roll " << c.roll;
    EXPECT_EQ(lines(), c.lines);
    EXPECT_EQ(state.enemy_strength[c.kind], 0);
    EXPECT_EQ(state.strength, c.strength);
    EXPECT_EQ(state.inventory[kFlameCharge], 1);
    // Stays 0 even when a burn leads to TurnTop, unlike the knife and the grenade, where TurnTop
    // comes with a pending strike.
    EXPECT_EQ(state.enemy_strike_pending, 0);
    EXPECT_EQ(draws_since(before), 1);
  }
}

// Having no knife is reported before the kind of enemy matters: kinds 4 and 5 give the plain
// message with 0 knives and their own messages with 3.
TEST_F(Weapons, KnifeRefusals) {
  struct Case {
    int kind;
    Number knives;
    const char* line;
  };
  const Case cases[] = {
      {5, 0, "You don't have a knife!"},
      {4, 0, "You don't have a knife!"},
      {1, 0, "You don't have a knife!"},
      {5, 3, "You can't knife a F-15 Strike Eagle!"},
      {4, 3, "You can't knife a sniper! He's in the trees!"},
  };
  for (const Case& c : cases) {
    face_fresh(c.kind);
    state.inventory[kKnife] = c.knives;
    expect_refusal(use_knife, c.line);
  }
}

// A break roll of 1 costs a knife, while 2 and 10 do not. The blow lands either way: 25 - 14
// leaves 11 even though the only knife broke. A blow larger than the strength, 9 against 7, leaves
// 0 and not -2.
TEST_F(Weapons, KnifeBreaksAsItStrikesAndStillDeliversTheBlow) {
  struct Case {
    int kind;
    Number knives;
    double break_roll;
    Number strength;
    double damage;
    EntryPoint entry;
    Number left;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1,
       1,
       1,
       25,
       14,
       EntryPoint::TurnTop,
       11,
       {"Your knife broke!", "Your knife slashes the Untrained Soldier but he staggers erect!"}},
      {1,
       3,
       1,
       5,
       5,
       EntryPoint::LootDeadEnemy,
       0,
       {"Your knife broke!", "The Untrained Soldier dies quickly - you wipe your knife clean on his shirt."}},
      {2, 1, 2, 40, 5, EntryPoint::TurnTop, 35, {"Your knife slashes the Leftist Terrorist but he staggers erect!"}},
      {3,
       1,
       10,
       7,
       9,
       EntryPoint::LootDeadEnemy,
       0,
       {"The Soldier dies quickly - you wipe your knife clean on his shirt."}},
  };
  for (const Case& c : cases) {
    console.clear_screen();
    const int kind = c.kind;
    face(kind, c.strength);
    state.enemy_strike_pending = 0;
    state.inventory[kKnife] = c.knives;
    // The order matters: the break is drawn first, then the damage. Damages 5 and 14 are the first
    // and last of the 10 values that start at 5.
    arrange({{10, 1, c.break_roll, c.break_roll}, {10, 5, c.damage, c.damage}});
    const Random before = random;
    EXPECT_EQ(use_knife(game), c.entry);
    EXPECT_EQ(lines(), c.lines);
    EXPECT_EQ(state.enemy_strength[kind], c.left);
    // With a roll of 1, 3 knives become 2 and 1 becomes 0; with other rolls the count stays.
    EXPECT_EQ(state.inventory[kKnife], c.break_roll == 1 ? c.knives - 1 : c.knives);
    // Only an enemy who survives the blow has a strike pending.
    EXPECT_EQ(state.enemy_strike_pending, c.entry == EntryPoint::TurnTop ? 1 : 0);
    EXPECT_EQ(draws_since(before), 2);
  }
  // The last knife broke: the next stab is refused.
  face_fresh(kUntrainedSoldier);
  state.inventory[kKnife] = 0;
  expect_refusal(use_knife, "You don't have a knife!");
}

TEST_F(Weapons, GrenadeRefusedWhenNoneIsLeft) {
  face_fresh(kStrikeEagle);
  state.inventory[kGrenade] = 0;
  expect_refusal(throw_grenade, "You're out of grenades.");
}

// A fragment roll of 1 costs the player 5 strength, 150 to 145, whether or not the enemy dies; 2,
// 5 and 10 cost nothing. Damage equal to the strength kills, 50 against 50. A dead F-15 ends at 0
// here, even from 120 - 150, where the gun leaves it below 0.
TEST_F(Weapons, GrenadeDamageThenFragmentThenOutcome) {
  struct Case {
    int kind;
    Number strength;
    double damage;
    double fragment;
    EntryPoint entry;
    Number left;
    Number player;
    std::vector<std::string> lines;
  };
  // Expected before the outcome line in both cases that use it, which fixes the order of the
  // messages.
  const std::string fragment = "You were struck by a stray fragment!";
  const Case cases[] = {
      {3, 50, 50, 2, EntryPoint::LootDeadEnemy, 0, 150, {"The Soldier dies, pieces of his body littering the ground."}},
      {1,
       25,
       299,
       1,
       EntryPoint::LootDeadEnemy,
       0,
       145,
       {fragment, "The Untrained Soldier dies, pieces of his body littering the ground."}},
      {4,
       70,
       69,
       1,
       EntryPoint::TurnTop,
       1,
       145,
       {fragment, "Your aim was bad - your grenade just barely injured the Sniper"}},
      {5,
       300,
       299,
       10,
       EntryPoint::TurnTop,
       1,
       150,
       {"Your aim was bad - your grenade just barely injured the F-15 Strike Eagle"}},
      {5, 120, 150, 5, EntryPoint::LootDeadEnemy, 0, 150, {"The F-15 Strike Eagle crashes to the ground in flames!"}},
  };
  for (const Case& c : cases) {
    console.clear_screen();
    face(c.kind, c.strength);
    state.strength = 150;
    state.enemy_strike_pending = 0;
    state.inventory[kGrenade] = 2;
    // The damage is drawn first, then the fragment. Damages 50 and 299 are the first and last of
    // the 250 values that start at 50.
    arrange({{250, 50, c.damage, c.damage}, {10, 1, c.fragment, c.fragment}});
    const Random before = random;
    EXPECT_EQ(throw_grenade(game), c.entry) << "damage " << c.damage;
    EXPECT_EQ(lines(), c.lines);
    EXPECT_EQ(state.enemy_strength[c.kind], c.left) << "damage " << c.damage;
    EXPECT_EQ(state.strength, c.player);
    EXPECT_EQ(state.inventory[kGrenade], 1);
    EXPECT_EQ(state.enemy_strike_pending, c.entry == EntryPoint::TurnTop ? 1 : 0);
    EXPECT_EQ(draws_since(before), 2);
  }
}

}  // namespace
}  // namespace drovak::testing
