#pragma once
// The weapon commands and the attempt to talk, each ending by naming the next
// entry point of the game.

#include "game/entry_point.h"

namespace drovak {

EntryPoint fire_gun(Play& play);
EntryPoint talk(Play& play);
EntryPoint use_flamethrower(Play& play);
EntryPoint use_knife(Play& play);
EntryPoint throw_grenade(Play& play);

}  // namespace drovak
