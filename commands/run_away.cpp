// Running from the enemy faced: an escape nine times in a hundred.

#include "commands/commands.h"
#include "console/segments.h"
#include "game/draw.h"

namespace drovak {

EntryPoint run_away(Play& play) {
  GameState& state = play.state;
  Console& console = play.console;
  say(console, 14, "You attempt to");
  say(console, 6, " flee");
  say(console, 14, " ...");
  console.end_line();
  console.set_colour(12);
  state.roll = draw(play.random, 100, 1);
  if (state.roll < 10) {
    say(console, 12, "You");
    say(console, 14, " escape");
    say(console, 12, " into the jungle!");
    console.end_line();
    // Escaping drops the enemy's strength to 0, the value punch_or_kick leaves on a beaten one,
    // but the way on is TurnTop and not LootDeadEnemy, so fleeing skips the looting.
    current_enemy_strength(state) = 0;
    return EntryPoint::TurnTop;
  }
  say(console, 15, "The");
  say(console, 11, current_enemy_name(state));
  say(console, 15, "followed you!");
  console.end_line();
  // Set on the failed escape alone, as punch_or_kick sets it after a blow that does not kill.
  state.enemy_strike_pending = 1;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
