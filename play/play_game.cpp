// The driving loop over the game's entry points.

#include "play/play_game.h"

#include "commands/commands.h"
#include "game/endings.h"
#include "game/fixed_tables.h"
#include "game/loot.h"
#include "play/recognition.h"
#include "play/turn_loop.h"
#include "weapons/weapons.h"

namespace drovak {

// Control passes from step to step by return value: a step hands back an entry point, and
// play_game's loop calls here again with it. When recognise_command returns Gun, for instance, the
// next call runs fire_gun. A new entry point needs its case here, or it falls through to GameOver
// and ends the game.
EntryPoint run_step(EntryPoint entry, Play& play) {
  switch (entry) {
    case EntryPoint::TurnTop: return turn_top(play);
    case EntryPoint::CommandPrompt: return command_prompt(play);
    case EntryPoint::RecogniseCommand: return recognise_command(play);
    case EntryPoint::PunchOrKick: return punch_or_kick(play);
    case EntryPoint::Run: return run_away(play);
    case EntryPoint::Gun: return fire_gun(play);
    case EntryPoint::Talk: return talk(play);
    case EntryPoint::Flame: return use_flamethrower(play);
    case EntryPoint::Knife: return use_knife(play);
    case EntryPoint::Gren: return throw_grenade(play);
    case EntryPoint::Walk: return walk(play);
    case EntryPoint::StatusReport: return status_report(play);
    case EntryPoint::QuitGame: return quit_game(play);
    case EntryPoint::LootDeadEnemy: return loot_dead_enemy(play);
    case EntryPoint::Victory: return show_victory(play);
    case EntryPoint::Death: return show_death(play);
    case EntryPoint::GameOver: break;
  }
  return EntryPoint::GameOver;
}

// The state is made new before start_game gets it through play. start_game also chooses the first
// entry point, so a GameOver from it skips the loop altogether.
void play_game(GameState& state, Console& console, Random& random) {
  new_game(state);
  Play play{state, console, random};
  EntryPoint entry = start_game(play);
  while (entry != EntryPoint::GameOver) entry = run_step(entry, play);
}

}  // namespace drovak
