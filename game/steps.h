#pragma once
// The steps of the game that are not weapons, each ending by naming the next
// entry point.

#include "game/entry_point.h"

namespace drovak {

void new_game(GameState& state);

// Runs the step at that entry point and names the next one.
EntryPoint run_step(EntryPoint entry, Play& play);

EntryPoint start_game(Play& play);
EntryPoint turn_top(Play& play);
EntryPoint command_prompt(Play& play);
EntryPoint recognise_command(Play& play);
EntryPoint punch_or_kick(Play& play);
EntryPoint run_away(Play& play);
EntryPoint walk(Play& play);
EntryPoint status_report(Play& play);
EntryPoint quit_game(Play& play);
EntryPoint loot_dead_enemy(Play& play);
EntryPoint show_victory(Play& play);
EntryPoint show_death(Play& play);

}  // namespace drovak
