#pragma once
// What a dead enemy leaves behind.

#include "console/random.h"
#include "game/core/entry_point.h"
#include "game/core/game_state.h"

namespace drovak {

// Draws loot_item and loot_count: one item draw, remapped step by step (no
// machine gun, punch or flamethrower is ever found), and for dollar bills and
// flamethrower charges one draw of the count.
void draw_loot(GameState& state, Random& random);

// The body searched after a kill: the find goes into the inventory and is
// reported in one line; the turn goes on at its top.
EntryPoint loot_dead_enemy(Game& game);

}  // namespace drovak
