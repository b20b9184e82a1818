#pragma once
// The frame of every turn: the start of the game, the top of the turn loop and
// the command prompt, each ending by naming the next entry point.

#include "game/core/entry_point.h"

namespace drovak {

EntryPoint start_game(Game& game);
EntryPoint turn_top(Game& game);
EntryPoint command_prompt(Game& game);

}  // namespace drovak
