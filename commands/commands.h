#pragma once
// The typed commands that are not weapons, each ending by naming the next
// entry point of the game.

#include "game/entry_point.h"

namespace drovak {

EntryPoint punch_or_kick(Play& play);
EntryPoint run_away(Play& play);
EntryPoint walk(Play& play);
EntryPoint status_report(Play& play);
EntryPoint quit_game(Play& play);

}  // namespace drovak
