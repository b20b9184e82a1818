// The grenade: heavy damage, and one time in ten a stray fragment for the thrower.

#include "console/segments.h"
#include "game/draw.h"
#include "weapons/weapons.h"

namespace drovak {

// With no grenade left this returns to the prompt before any draw, so no strength changes and no
// enemy strike is set. Otherwise the grenade is spent whether or not it kills.
EntryPoint throw_grenade(Play& play) {
  GameState& state = play.state;
  Console& console = play.console;
  console.set_colour(8);
  if (state.inventory[kGrenade] == 0) {
    say(console, 8, "You're out of grenades.");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  state.roll = draw(play.random, 250, 50);
  // A reference into the state, so the subtraction lands on the enemy at once. It must come before
  // the fragment's draw, which overwrites state.roll.
  Number& enemy_strength = current_enemy_strength(state);
  enemy_strength -= state.roll;
  state.inventory[kGrenade] -= 1;
  console.set_colour(10);
  state.roll = draw(play.random, 10, 1);
  if (state.roll < 2) {
    // A fragment that leaves no strength is found at the top of the next turn.
    say(console, 10, "You were struck by a");
    say(console, 13, " stray fragment!");
    console.end_line();
    // The thrower pays this even when the same grenade has killed the enemy.
    state.strength -= 5;
  }
  const std::string& name = current_enemy_name(state);
  console.set_colour(10);
  if (enemy_strength <= 0 && !facing_f15(state)) {
    say(console, 10, "The");
    say(console, 14, name);
    say(console, 10, "dies, pieces of his body littering the ground.");
    console.end_line();
  }
  console.set_colour(12);
  if (enemy_strength <= 0 && facing_f15(state)) {
    say(console, 12, "The");
    say(console, 14, name);
    say(console, 12, "crashes to the ground in");
    say(console, 11, " flames!");
    console.end_line();
  }
  if (enemy_strength <= 0) {
    // Overkill is cut to 0, for the F-15 too: strength 70 less a roll of 120 gives -50, stored as
    // 0.
    enemy_strength = 0;
    return EntryPoint::LootDeadEnemy;
  }
  console.set_colour(15);
  say(console, 15, "Your aim was bad");
  say(console, 8, " -");
  say(console, 15, " your");
  say(console, 10, " grenade");
  say(console, 15, " just barely injured the");
  say(console, 13, name);
  console.end_line();
  state.enemy_strike_pending = 1;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
