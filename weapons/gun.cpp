// The machine gun: one round a shot, a kill or a wound; the F-15 has its own lines.

#include "console/segments.h"
#include "game/draw.h"
#include "weapons/weapons.h"

namespace drovak {

EntryPoint fire_gun(Play& play) {
  GameState& state = play.state;
  Console& console = play.console;
  console.set_colour(8);
  if (state.inventory[kRound] == 0) {
    say(console, 8, "You're out of rounds!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  console.set_colour(8);
  if (state.inventory[kMachineGun] == 0) {
    say(console, 8, "You don't have a gun!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  state.inventory[kRound] -= 1;
  state.roll = draw(play.random, 50, 25);
  Number& enemy_strength = current_enemy_strength(state);
  enemy_strength -= state.roll;
  const std::string& name = current_enemy_name(state);
  if (enemy_strength <= 0) {
    say(console, 12, "You fire a round into the");
    say(console, 14, name);
    say(console, 12, ".");
    console.end_line();
    if (facing_f15(state)) {
      // The wreck keeps its strength as computed, below 0 after an overkill.
      say(console, 10, "The F-15 Strike Eagle");
      say(console, 30, " explodes, killing");
      say(console, 10, " the pilot and gunner!");
      console.end_line();
      return EntryPoint::LootDeadEnemy;
    }
    say(console, 10, "The");
    say(console, 9, name);
    say(console, 10, "dies with a");
    say(console, 21, " gaping wound");
    say(console, 10, " in his chest!");
    console.end_line();
    enemy_strength = 0;
    return EntryPoint::LootDeadEnemy;
  }
  if (facing_f15(state)) {
    // A glancing hit: the F-15 does not strike back.
    say(console, 10, "Your bullet strikes the pilot");
    say(console, 4, " glancingly");
    say(console, 10, "!");
    console.end_line();
    return EntryPoint::TurnTop;
  }
  say(console, 12, "Your bullet wounds the");
  say(console, 13, name);
  console.end_line();
  state.enemy_strike_pending = 1;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
