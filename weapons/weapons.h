#pragma once
// The weapon commands and the attempt to talk, each ending by naming the next
// entry point of the game.

#include "game/entry_point.h"

namespace drovak {

EntryPoint fire_gun(Game& game);
EntryPoint talk(Game& game);
EntryPoint use_flamethrower(Game& game);
EntryPoint use_knife(Game& game);
EntryPoint throw_grenade(Game& game);

}  // namespace drovak
