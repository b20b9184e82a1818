// The driving loop over the game's entry points.

#include "game/turns/play_game.h"

#include "game/commands/commands.h"
#include "game/core/endings.h"
#include "game/core/fixed_tables.h"
#include "game/core/loot.h"
#include "game/turns/recognition.h"
#include "game/turns/turn_loop.h"
#include "game/weapons/weapons.h"

namespace drovak {

// Runs one step and returns the entry point that step names. Nothing is kept here between calls:
// what one step leaves for a later one travels in the Game.
EntryPoint run_step(EntryPoint entry, Game& game) {
  switch (entry) {
    case EntryPoint::TurnTop: return turn_top(game);
    case EntryPoint::CommandPrompt: return command_prompt(game);
    case EntryPoint::RecogniseCommand: return recognise_command(game);
    case EntryPoint::PunchOrKick: return punch_or_kick(game);
    case EntryPoint::Run: return run_away(game);
    case EntryPoint::Gun: return fire_gun(game);
    case EntryPoint::Talk: return talk(game);
    case EntryPoint::Flame: return use_flamethrower(game);
    case EntryPoint::Knife: return use_knife(game);
    case EntryPoint::Gren: return throw_grenade(game);
    case EntryPoint::Walk: return walk(game);
    case EntryPoint::StatusReport: return status_report(game);
    case EntryPoint::QuitGame: return quit_game(game);
    case EntryPoint::LootDeadEnemy: return loot_dead_enemy(game);
    case EntryPoint::Victory: return show_victory(game);
    case EntryPoint::Death: return show_death(game);
    // GameOver has no step, so it falls out to the return below and gives GameOver again. With no
    // default label, a compiler that warns about unhandled enumerators can point out an entry
    // point added without a case.
    case EntryPoint::GameOver: break;
  }
  return EntryPoint::GameOver;
}

void play_game(GameState& state, Console& console, Random& random) {
  new_game(state);
  Game game{state, console, random};
  // start_game has no case in run_step, so it is called once here. An ordinary turn then goes
  // through turn_top, command_prompt and recognise_command, one pass of the loop each.
  EntryPoint entry = start_game(game);
  while (entry != EntryPoint::GameOver) entry = run_step(entry, game);
}

}  // namespace drovak
