#pragma once
// A game set up as new_game leaves it, on a headless console, with ways to
// face an enemy, to bring the generator to the draws a case needs and to read
// the screen back.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/random.h"
#include "game/commands/commands.h"
#include "game/core/endings.h"
#include "game/core/entry_point.h"
#include "game/core/fixed_tables.h"
#include "game/core/game_state.h"
#include "game/core/loot.h"
#include "game/turns/play_game.h"
#include "game/turns/recognition.h"
#include "game/turns/turn_loop.h"
#include "tests/support/fake_platform.h"

namespace drovak::testing {

// One expected draw of the shape INT(RND*span+offset), within [low, high].
struct Draw {
  double span;
  double offset;
  double low;
  double high;
};

// The value a draw of that shape gives for a unit value u.
inline double drawn(double u, double span, double offset) { return std::floor(u * span + offset); }

// Moves the generator on until its next draws are the ones listed.
inline void arrange_draws(Random& random, std::initializer_list<Draw> draws) {
  for (int step = 0; step < 10'000'000; ++step) {
    Random peek = random;
    bool fits = true;
    for (const Draw& d : draws) {
      const double value = drawn(peek.random_unit(), d.span, d.offset);
      if (value < d.low || value > d.high) {
        fits = false;
        break;
      }
    }
    if (fits) return;
    random.random_unit();
  }
  FAIL() << "no generator state gives the draws asked for";
}

// How many draws a generator has made since it stood at `before`
// (-1 when it is not within a few draws of it).
inline int draws_between(const Random& before, const Random& now) {
  Random walker = before;
  for (int n = 0; n <= 16; ++n) {
    if (walker.state() == now.state()) return n;
    walker.random_unit();
  }
  return -1;
}

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    fill_fixed_tables(state, console, random);
    new_game(state);
  }

  // The enemy of that kind stands before the player with that strength.
  void face(int kind, Number strength) {
    state.enemy_kind = static_cast<Number>(kind);
    state.enemy_strength[kind] = strength;
  }
  void face_fresh(int kind) { face(kind, state.enemy_full_strength[kind]); }

  void arrange(std::initializer_list<Draw> draws) { arrange_draws(random, draws); }

  int draws_since(const Random& before) const { return draws_between(before, random); }

  // The text of screen row r (1..25), trailing blanks dropped.
  std::string row(int r) const { return trimmed_row_text(console.view().cells, r); }

  // Rows 1..24 as text, without the empty rows after the last written one.
  std::vector<std::string> lines() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= 24; ++r) rows.push_back(row(r));
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    return rows;
  }

  const Cell& cell(int r, int c) const {
    return console.view().cells[static_cast<std::size_t>((r - 1) * kScreenColumns + (c - 1))];
  }
  int attr(int r, int c) const { return cell(r, c).attr; }

  FakePlatform fake;
  Console console{fake.platform};
  Random random;
  GameState state;
  Game game{state, console, random};
};

}  // namespace drovak::testing
