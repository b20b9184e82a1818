// Walking on into the next quadrant, which brings its enemy in at full strength.

#include "game/commands/commands.h"
#include "console/segments.h"

namespace drovak {

EntryPoint walk(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  console.set_colour(kWhite);
  if (enemy_present(state)) {
    say(console, kWhite, "You can't walk away while you are");
    say(console, kRed, " fighting");
    say(console, kWhite, "!");
    console.end_line();
    // A refused walk goes back to the prompt, not to the top of the turn, and leaves the state
    // untouched.
    return EntryPoint::CommandPrompt;
  }
  say(console, kLightBlue, "Location:");
  say(console, kYellow, "  Quadrant(");
  say_number(console, kLightRed, state.quadrant);
  say(console, kYellow, ")");
  console.end_line();
  const int kind = current_kind(state);
  // The refill is what makes enemy_present true, so another walk is refused until this strength is
  // used up.
  state.enemy_strength[kind] = state.enemy_full_strength[kind];
  // Counted on meeting, not on killing: a Sniper adds 70, which score_of includes even if he is
  // never beaten.
  state.met_strength_total += state.enemy_strength[kind];
  say(console, kLightGreen, "You see a");
  say(console, kLightCyan, state.enemy_name[kind]);
  say(console, kLightGreen, "approaching.");
  console.end_line();
  return EntryPoint::TurnTop;
}

}  // namespace drovak
