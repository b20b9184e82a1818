#pragma once
// The score and the drop rule, the two rules of a pass without an enemy.

#include "game/core/game_state.h"

namespace drovak {

// strength + met_strength_total + the weighted sum of the inventory.
Number score_of(const GameState& state);

// Whether the item an item roll named may be dropped: never the machine gun or
// the flamethrower, never an item the player has none of.
bool may_drop(const GameState& state, int item);

}  // namespace drovak
