#include "game/core/score.h"

#include <array>

namespace drovak {

namespace {

// What one of each item is worth, by item index.
constexpr std::array<int, kItems + 1> kItemWeight = {0, 10, 5, 1, 1, 50, 10, 10, 100, 10, 50};

}  // namespace

Number score_of(const GameState& state) {
  double total = static_cast<double>(state.strength) + static_cast<double>(state.met_strength_total);
  for (int item = 1; item <= kItems; ++item) {
    total += kItemWeight[item] * static_cast<double>(state.inventory[item]);
  }
  return static_cast<Number>(total);
}

bool may_drop(const GameState& state, int item) {
  return item != kMachineGun && item != kFlamethrower && state.inventory[item] != 0;
}

}  // namespace drovak
