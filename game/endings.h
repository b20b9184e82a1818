#pragma once
// The two end screens of the game, each handing over to GameOver.

#include "game/entry_point.h"

namespace drovak {

EntryPoint show_victory(Play& play);
EntryPoint show_death(Play& play);

}  // namespace drovak
