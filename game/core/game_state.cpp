/*
 * Rounds the stored enemy kind to a table index and reads the enemy's strength and name through
 * it, so a change of enemy_kind switches the enemy that these helpers see.
 */
#include "game/core/game_state.h"

#include <cassert>

namespace drovak {

int table_index(Number x) { return round_half_even(static_cast<double>(x)); }

int current_kind(const GameState& state) {
  const int kind = table_index(state.enemy_kind);
  // Kind 0, no enemy chosen yet, is a valid index.
  assert(kind >= 0 && kind <= kEnemyKinds);
  return kind;
}

bool enemy_present(const GameState& state) { return state.enemy_strength[current_kind(state)] > 0; }

Number& current_enemy_strength(GameState& state) { return state.enemy_strength[current_kind(state)]; }

const std::string& current_enemy_name(const GameState& state) { return state.enemy_name[current_kind(state)]; }

bool facing_f15(const GameState& state) { return texts_equal(current_enemy_name(state), " F-15 Strike Eagle "); }

bool facing_sniper(const GameState& state) { return texts_equal(current_enemy_name(state), " Sniper "); }

}  // namespace drovak
