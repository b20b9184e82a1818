// The fixed tables and the set-up of a new game.

#include <gtest/gtest.h>

#include <array>

#include "tests/game/game_fixture.h"

namespace drovak::testing {
namespace {

// Checks the tables filled once at the start and the state of a new game. This helper builds a
// separate platform, console and generator for each call, sets the clock's tick byte before the
// tables are filled, because the damages are drawn after seeding with it, and returns those
// damages. Trying every tick byte therefore covers every seed. The later tests use the shared
// fixture, whose constructor fills the tables and then sets up a new game.
std::array<Number, 6> damages_for_tick(std::uint8_t tick) {
  FakePlatform fake;
  fake.clock.tick = tick;
  Console console{fake.platform};
  Random random;
  GameState state;
  fill_fixed_tables(state, console, random);
  return state.enemy_damage;
}

TEST(FixedTables, DamagesLieInTheirRangesForEveryTickByte) {
  struct Range {
    int kind;
    Number low;
    Number high;
  };
  // Kind 1 has a fixed damage of 5; the others vary, by 5 possible values for kinds 2 to 4 and 10
  // for kind 5.
  const Range ranges[] = {{1, 5, 5}, {2, 5, 9}, {3, 7, 11}, {4, 9, 13}, {5, 10, 19}};
  std::array<bool, 6> saw_low{};
  std::array<bool, 6> saw_high{};
  // An int, because a std::uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int tick = 0; tick <= 255; ++tick) {
    const auto damage = damages_for_tick(static_cast<std::uint8_t>(tick));
    for (const Range& range : ranges) {
      EXPECT_GE(damage[range.kind], range.low) << "tick " << tick << " kind " << range.kind;
      EXPECT_LE(damage[range.kind], range.high) << "tick " << tick << " kind " << range.kind;
      // Remembers over all ticks whether each end turned up; staying inside the range would not by
      // itself show that the ends can be drawn.
      saw_low[range.kind] = saw_low[range.kind] || damage[range.kind] == range.low;
      saw_high[range.kind] = saw_high[range.kind] || damage[range.kind] == range.high;
    }
  }
  // The ends of the ranges are reached: the draws are not off by one.
  for (const Range& range : ranges) {
    EXPECT_TRUE(saw_low[range.kind]) << "kind " << range.kind;
    EXPECT_TRUE(saw_high[range.kind]) << "kind " << range.kind;
  }
}

TEST(FixedTables, DamagesAreTheFirstDrawsAfterSeedingWithTheTickByte) {
  // Tick 0: the first draws .7641, .3576 and .1069 give 8, 8 and 9.
  EXPECT_EQ(damages_for_tick(0), (std::array<Number, 6>{0, 5, 8, 8, 9, 17}));
  EXPECT_EQ(damages_for_tick(1), (std::array<Number, 6>{0, 5, 8, 7, 12, 19}));
  EXPECT_EQ(damages_for_tick(255), (std::array<Number, 6>{0, 5, 6, 7, 10, 11}));
}

class SetUpGame : public GameTest {};

TEST_F(SetUpGame, NamesKeepTheirOwnBlanks) {
  // The blanks are part of the names and reach the screen with them, as in "wounds the Soldier ."
  // with its gap before the full stop.
  EXPECT_EQ(state.enemy_name[4], " Sniper ");
  EXPECT_EQ(state.enemy_name[1], " Untrained Soldier ");
  EXPECT_EQ(state.enemy_name[5], " F-15 Strike Eagle ");
  EXPECT_EQ(state.body_part_name[4], " chest ");
  EXPECT_EQ(state.item_name[10], "f-thrower charge ");
  EXPECT_EQ(state.item_name[2], "knife ");
  EXPECT_EQ(state.enemy_full_strength, (std::array<Number, 6>{0, 25, 40, 50, 70, 300}));
}

TEST_F(SetUpGame, NewGameGivesTheStartingKitAndNoEnemy) {
  EXPECT_EQ(state.inventory, (std::array<Number, 11>{0, 1, 1, 0, 0, 2, 1, 0, 0, 6, 1}));
  EXPECT_EQ(state.strength, 150);
  // Kind 0 stands for no enemy, which is why entry 0 of the tables indexed by kind stays empty.
  EXPECT_EQ(state.enemy_kind, 0);
  EXPECT_FALSE(enemy_present(state));
  EXPECT_EQ(state.quadrant, 0);
  EXPECT_EQ(state.score, 0);
}

}  // namespace
}  // namespace drovak::testing
