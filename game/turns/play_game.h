#pragma once
// The driving loop over the game's entry points: what the presentation
// screens call of the game play.

#include "game/core/entry_point.h"

namespace drovak {

// Runs the step at that entry point and names the next one.
EntryPoint run_step(EntryPoint entry, Game& game);

// new_game, then start_game and the turn loop, until the victory or the death
// screen has been shown; the closing sequence follows when this returns.
void play_game(GameState& state, Console& console, Random& random);

}  // namespace drovak
