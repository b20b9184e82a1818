// Talking: only the two weakest kinds can be friendly; the others attack.

#include "console/segments.h"
#include "game/draw.h"
#include "weapons/weapons.h"

namespace drovak {

// The roll is made for each kind of enemy, but kinds 3, 4 and 5 attack whatever it gives. For the
// others 10 or less is friendly. The 30 taken off for the Untrained Soldier raises his limit to
// 40: 40 becomes 10 and passes, 41 becomes 11 and fails.
EntryPoint talk(Play& play) {
  GameState& state = play.state;
  Console& console = play.console;
  state.talk_roll = draw(play.random, 100, 1);
  if (texts_equal(current_enemy_name(state), " Untrained Soldier ")) state.talk_roll -= 30;
  const int kind = current_kind(state);
  const bool friendly = state.talk_roll <= 10 && kind != 3 && kind != 4 && kind != 5;
  if (friendly) {
    say(console, 12, "The kind");
    say(console, 14, current_enemy_name(state));
    say(console, 12, "led you safely through");
    say(console, 15, " one");
    say(console, 12, " quadrant!");
    console.end_line();
    // The enemy is gone without a fight, so the turn restarts instead of going to the loot step.
    current_enemy_strength(state) = 0;
    return EntryPoint::TurnTop;
  }
  say(console, 12, "Obviously the");
  say(console, 14, current_enemy_name(state));
  say(console, 12, "wasn't friendly, it just");
  say(console, 15, " attacked");
  say(console, 12, " you!");
  console.end_line();
  state.enemy_strike_pending = 1;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
