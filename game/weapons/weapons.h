#pragma once
// The weapon commands, each ending by naming the next entry point of the
// game.

#include "game/core/entry_point.h"

namespace drovak {

EntryPoint fire_gun(Game& game);
EntryPoint use_flamethrower(Game& game);
EntryPoint use_knife(Game& game);
EntryPoint throw_grenade(Game& game);

}  // namespace drovak
