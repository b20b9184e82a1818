#pragma once
// The frame of every turn: the start of the game, the top of the turn loop and
// the command prompt, each ending by naming the next entry point.

#include "game/entry_point.h"

namespace drovak {

EntryPoint start_game(Play& play);
EntryPoint turn_top(Play& play);
EntryPoint command_prompt(Play& play);

}  // namespace drovak
