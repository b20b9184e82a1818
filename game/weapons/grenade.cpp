// The grenade: heavy damage, and one time in ten a stray fragment for the thrower.

#include "console/segments.h"
#include "game/core/draw.h"
#include "game/weapons/weapons.h"

namespace drovak {

// A throw uses up one grenade whatever it does. The strength the enemy has left then picks the
// ending: loot at 0 or below, otherwise a strike back.
EntryPoint throw_grenade(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  console.set_colour(kDarkGrey);
  // Tested before any draw or change, so trying without grenades costs nothing and goes back to
  // the prompt.
  if (state.inventory[kGrenade] == 0) {
    say(console, kDarkGrey, "You're out of grenades.");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  state.roll = draw(game.random, 250, 50);
  // A reference into the state: the subtraction here and the reset to 0 further down change the
  // enemy itself.
  Number& enemy_strength = current_enemy_strength(state);
  enemy_strength -= state.roll;
  state.inventory[kGrenade] -= 1;
  console.set_colour(kLightGreen);
  // This overwrites the damage roll, which must have been taken off the enemy by now. The fragment
  // is settled apart from the damage, so one throw can both kill the enemy and hurt the player.
  state.roll = draw(game.random, 10, 1);
  if (state.roll < 2) {
    // A fragment that leaves no strength is found at the top of the next turn.
    say(console, kLightGreen, "You were struck by a");
    say(console, kLightMagenta, " stray fragment!");
    console.end_line();
    state.strength -= 5;
  }
  const std::string& name = current_enemy_name(state);
  console.set_colour(kLightGreen);
  if (enemy_strength <= 0 && !facing_f15(state)) {
    say(console, kLightGreen, "The");
    say(console, kYellow, name);
    say(console, kLightGreen, "dies, pieces of his body littering the ground.");
    console.end_line();
  }
  console.set_colour(kLightRed);
  if (enemy_strength <= 0 && facing_f15(state)) {
    say(console, kLightRed, "The");
    say(console, kYellow, name);
    say(console, kLightRed, "crashes to the ground in");
    say(console, kLightCyan, " flames!");
    console.end_line();
  }
  if (enemy_strength <= 0) {
    // An enemy with 100 left and a roll of 120 stands at -20 and is set to 0, the F-15 included,
    // unlike in fire_gun.
    enemy_strength = 0;
    return EntryPoint::LootDeadEnemy;
  }
  console.set_colour(kWhite);
  say(console, kWhite, "Your aim was bad");
  say(console, kDarkGrey, " -");
  say(console, kWhite, " your");
  say(console, kLightGreen, " grenade");
  say(console, kWhite, " just barely injured the");
  say(console, kLightMagenta, name);
  console.end_line();
  // Only noted here; turn_top lands the blow.
  state.enemy_strike_pending = 1;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
