// Running from the enemy faced: an escape nine times in a hundred.

#include "game/commands/commands.h"
#include "console/segments.h"
#include "game/core/draw.h"

namespace drovak {

EntryPoint run_away(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  say(console, kYellow, "You attempt to");
  say(console, kBrown, " flee");
  say(console, kYellow, " ...");
  console.end_line();
  console.set_colour(kLightRed);
  // The draw is a whole number from 1 to 100 and stays in state.roll after this step. A 9 still
  // gets away, a 10 does not.
  state.roll = draw(game.random, 100, 1);
  if (state.roll < 10) {
    say(console, kLightRed, "You");
    say(console, kYellow, " escape");
    say(console, kLightRed, " into the jungle!");
    console.end_line();
    // Zero strength makes enemy_present false, which is the test walk makes before it lets the
    // player move on. The enemy's kind is left alone.
    current_enemy_strength(state) = 0;
    return EntryPoint::TurnTop;
  }
  say(console, kWhite, "The");
  say(console, kLightCyan, current_enemy_name(state));
  say(console, kWhite, "followed you!");
  console.end_line();
  state.enemy_strike_pending = 1;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
