// The knife: out of reach of the F-15 and the Sniper, and it may break as it strikes.

#include "console/segments.h"
#include "game/draw.h"
#include "weapons/weapons.h"

namespace drovak {

// The three refusals come before the first draw and return to the prompt, so they cost neither a
// knife nor an enemy strike. Past them, each use makes two draws in a fixed order, the break and
// then the damage; swapping them would change how a given seed plays out.
EntryPoint use_knife(Play& play) {
  GameState& state = play.state;
  Console& console = play.console;
  console.set_colour(8);
  if (state.inventory[kKnife] <= 0) {
    say(console, 8, "You don't have a knife!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  console.set_colour(6);
  if (facing_f15(state)) {
    say(console, 6, "You can't knife a");
    say(console, 14, " F-15 Strike Eagle");
    say(console, 6, "!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  console.set_colour(6);
  if (facing_sniper(state)) {
    say(console, 6, "You can't knife a");
    say(console, 4, " sniper");
    say(console, 6, "! He's in the");
    say(console, 2, " trees!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  state.roll = draw(play.random, 10, 1);
  if (state.roll == 1) {
    // The broken knife still strikes this once.
    state.inventory[kKnife] -= 1;
    say(console, 6, "Your knife broke!");
    console.end_line();
  }
  console.set_colour(12);
  // Reuses state.roll, so the break must be settled before this line. The damage does not depend
  // on whether the knife broke.
  state.roll = draw(play.random, 10, 5);
  Number& enemy_strength = current_enemy_strength(state);
  enemy_strength -= state.roll;
  const std::string& name = current_enemy_name(state);
  if (enemy_strength <= 0) {
    say(console, 12, "The");
    say(console, 14, name);
    say(console, 12, "dies quickly - you wipe your");
    say(console, 4, " knife");
    say(console, 12, " clean on his");
    say(console, 15, " shirt");
    say(console, 12, ".");
    console.end_line();
    // Strength 6 less a roll of 9 gives -3, stored as 0 before the loot step.
    enemy_strength = 0;
    return EntryPoint::LootDeadEnemy;
  }
  say(console, 12, "Your knife slashes the");
  say(console, 14, name);
  say(console, 12, "but he staggers erect!");
  console.end_line();
  // Only an enemy left above 0 gets here, and the strike is left pending for the turn that
  // follows.
  state.enemy_strike_pending = 1;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
