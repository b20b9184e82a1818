#pragma once
// The two end screens of the game, each handing over to GameOver.

#include "game/core/entry_point.h"

namespace drovak {

EntryPoint show_victory(Game& game);
EntryPoint show_death(Game& game);

}  // namespace drovak
