// The flamethrower: one charge, a sure kill, and one time in five a burn
// that costs the player 20 strength and the loot.

#include "console/segments.h"
#include "game/core/draw.h"
#include "game/weapons/weapons.h"

namespace drovak {

EntryPoint use_flamethrower(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  console.set_colour(kDarkGrey);
  if (state.inventory[kFlameCharge] == 0) {
    say(console, kDarkGrey, "You're out of charges!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  console.set_colour(kDarkGrey);
  if (state.inventory[kFlamethrower] == 0) {
    say(console, kDarkGrey, "You don't have a flamethrower!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  state.inventory[kFlameCharge] -= 1;
  current_enemy_strength(state) = 0;
  const Number roll = draw(game.random, 10, 1);
  console.set_colour(kLightRed);
  if (roll > 2 && facing_f15(state)) {
    say(console, kLightRed, "The F-15 Strike Eagle");
    say(console, blinking(kYellow), " explodes");
    say(console, kLightRed, " into flame!");
    console.end_line();
    return EntryPoint::LootDeadEnemy;
  }
  console.set_colour(kLightRed);
  if (roll > 2) {
    say(console, kLightRed, "The");
    say(console, kYellow, current_enemy_name(state));
    say(console, kLightRed, "dies in");
    say(console, blinking(kYellow), " flaming agony");
    say(console, kLightRed, "!");
    console.end_line();
    return EntryPoint::LootDeadEnemy;
  }
  console.set_colour(kLightRed);
  say(console, kLightRed, "You nailed the sucker, but a massive fire started and you were severely");
  say(console, blinking(kYellow), " burned");
  console.end_line();
  say(console, kLightRed, "before you got out!");
  console.end_line();
  // A burn that leaves no strength is found at the top of the next turn.
  state.strength -= 20;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
