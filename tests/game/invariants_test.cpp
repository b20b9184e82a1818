// Random whole games of every seed, checked after every step against the rules
// that hold throughout a game, whatever is typed.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "game/core/score.h"
#include "tests/game/game_fixture.h"

namespace drovak::testing {
namespace {

bool whole(Number x) { return std::floor(x) == x; }

// Every numeric field of the state holds a whole number.
bool all_whole(const GameState& s) {
  for (Number x : s.inventory) {
    if (!whole(x)) return false;
  }
  for (Number x : s.enemy_strength) {
    if (!whole(x)) return false;
  }
  for (Number x : s.enemy_damage) {
    if (!whole(x)) return false;
  }
  for (Number x : {s.strength, s.enemy_kind, s.quadrant, s.hit_location, s.enemy_strike_pending, s.roll,
                   s.met_strength_total, s.score, s.loot_item, s.loot_count}) {
    if (!whole(x)) return false;
  }
  return true;
}

class RandomGames : public GameTest {
 protected:
  // The lines a player might type: every command in both spellings and some that are none.
  const std::vector<std::string> typed_lines = {
      "walk", "WALK",  "gun",   "GUN", "talk", "TALK",   "flame",  "FLAME", "knife", "KNIFE", "gren",  "GREN",  "kick",
      "KICK", "punch", "PUNCH", "run", "RUN",  "status", "STATUS", "",      "Walk",  " gun",  "kick ", "xyzzy", "end"};
};

TEST_F(RandomGames, RulesHoldAfterEveryStep) {
  for (int tick = 0; tick <= 255; ++tick) {
    SCOPED_TRACE("tick " + std::to_string(tick));
    fake.clock.tick = static_cast<std::uint8_t>(tick);
    state = GameState{};
    random = Random{};
    fill_fixed_tables(state, console, random);
    new_game(state);
    std::mt19937 chooser(static_cast<unsigned>(tick));
    // Mostly walking and fighting, now and then anything at all, rarely the end.
    std::uniform_int_distribution<std::size_t> any(0, typed_lines.size() - 2);
    EntryPoint entry = start_game(game);
    int steps = 0;
    while (entry != EntryPoint::GameOver && steps < 20'000) {
      const GameState before = state;
      if (entry == EntryPoint::CommandPrompt) {
        // The prompt itself, with a chosen line instead of one read from the keyboard.
        std::string line = typed_lines[any(chooser)];
        if (!enemy_present(state) && chooser() % 3 != 0) line = "walk";
        if (chooser() % 500 == 0) line = "end";
        state.command = line;
        entry = EntryPoint::RecogniseCommand;
      } else {
        entry = run_step(entry, game);
      }
      ++steps;
      ASSERT_TRUE(all_whole(state));
      ASSERT_EQ(state.inventory[kPunch], 0);
      ASSERT_EQ(state.enemy_strength[0], 0);
      for (int k = 1; k <= kEnemyKinds; ++k) {
        if (k != current_kind(state)) {
          ASSERT_LE(state.enemy_strength[k], 0) << "kind " << k;
        }
      }
      for (int item = 1; item <= kItems; ++item) ASSERT_GE(state.inventory[item], 0);
      ASSERT_LE(state.strength, before.strength);
      ASSERT_GE(state.quadrant, before.quadrant);
      ASSERT_LE(state.quadrant, before.quadrant + 1);
      ASSERT_LE(state.quadrant, 25);
      ASSERT_EQ(state.inventory[kMachineGun], 1);  // never dropped, never found
      ASSERT_EQ(state.inventory[kFlamethrower], 1);
      // The score moves only on a pass that finds no enemy, and then to the formula's value.
      if (state.score != before.score) {
        ASSERT_EQ(state.score, score_of(state));
      }
      ASSERT_GE(state.enemy_strike_pending, 0);
      ASSERT_LE(state.enemy_strike_pending, 1);
    }
    ASSERT_EQ(entry, EntryPoint::GameOver);
  }
}

}  // namespace
}  // namespace drovak::testing
