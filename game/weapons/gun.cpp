// The machine gun: one round a shot, a kill or a wound; the F-15 has its own lines.

#include "console/segments.h"
#include "game/core/draw.h"
#include "game/weapons/weapons.h"

namespace drovak {

EntryPoint fire_gun(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  // Each test of the command is set in its colour first, as the command is
  // defined step by step; every message sets its own colour as well, so none
  // of these settings changes what is shown.
  console.set_colour(kDarkGrey);
  if (state.inventory[kRound] == 0) {
    say(console, kDarkGrey, "You're out of rounds!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  console.set_colour(kDarkGrey);
  if (state.inventory[kMachineGun] == 0) {
    say(console, kDarkGrey, "You don't have a gun!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  state.inventory[kRound] -= 1;
  state.roll = draw(game.random, 50, 25);
  Number& enemy_strength = current_enemy_strength(state);
  enemy_strength -= state.roll;
  const std::string& name = current_enemy_name(state);
  if (enemy_strength <= 0) {
    say(console, kLightRed, "You fire a round into the");
    say(console, kYellow, name);
    say(console, kLightRed, ".");
    console.end_line();
    if (facing_f15(state)) {
      // The wreck keeps its strength as computed, below 0 after an overkill.
      say(console, kLightGreen, "The F-15 Strike Eagle");
      say(console, blinking(kYellow), " explodes, killing");
      say(console, kLightGreen, " the pilot and gunner!");
      console.end_line();
      return EntryPoint::LootDeadEnemy;
    }
    say(console, kLightGreen, "The");
    say(console, kLightBlue, name);
    say(console, kLightGreen, "dies with a");
    say(console, blinking(kMagenta), " gaping wound");
    say(console, kLightGreen, " in his chest!");
    console.end_line();
    enemy_strength = 0;
    return EntryPoint::LootDeadEnemy;
  }
  if (facing_f15(state)) {
    // A glancing hit: the F-15 does not strike back.
    say(console, kLightGreen, "Your bullet strikes the pilot");
    say(console, kRed, " glancingly");
    say(console, kLightGreen, "!");
    console.end_line();
    return EntryPoint::TurnTop;
  }
  say(console, kLightRed, "Your bullet wounds the");
  say(console, kLightMagenta, name);
  console.end_line();
  state.enemy_strike_pending = 1;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
