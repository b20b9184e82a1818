#pragma once
// The typed commands that are not weapons, the attempt to talk among them,
// each ending by naming the next entry point of the game.

#include "game/core/entry_point.h"

namespace drovak {

EntryPoint punch_or_kick(Game& game);
EntryPoint run_away(Game& game);
EntryPoint walk(Game& game);
EntryPoint status_report(Game& game);
EntryPoint quit_game(Game& game);
EntryPoint talk(Game& game);

}  // namespace drovak
