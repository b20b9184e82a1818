// Walking on into the next quadrant, which brings its enemy in at full strength.

#include "commands/commands.h"
#include "console/segments.h"

namespace drovak {

EntryPoint walk(Play& play) {
  GameState& state = play.state;
  Console& console = play.console;
  console.set_colour(15);
  // The refusal comes before any state changes and goes back to the prompt, not to TurnTop.
  if (enemy_present(state)) {
    say(console, 15, "You can't walk away while you are");
    say(console, 4, " fighting");
    say(console, 15, "!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  say(console, 9, "Location:");
  say(console, 14, "  Quadrant(");
  say_number(console, 12, state.quadrant);
  say(console, 14, ")");
  console.end_line();
  const int kind = current_kind(state);
  // The strength is refilled before it is added to met_strength_total, so the total grows by the
  // full value; the other way round it would take in whatever strength was left there before.
  state.enemy_strength[kind] = state.enemy_full_strength[kind];
  state.met_strength_total += state.enemy_strength[kind];
  say(console, 10, "You see a");
  say(console, 11, state.enemy_name[kind]);
  say(console, 10, "approaching.");
  console.end_line();
  return EntryPoint::TurnTop;
}

}  // namespace drovak
