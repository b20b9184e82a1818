// The knife: out of reach of the F-15 and the Sniper, and it may break as it strikes.

#include "console/segments.h"
#include "game/core/draw.h"
#include "game/weapons/weapons.h"

namespace drovak {

EntryPoint use_knife(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  // Each step of the command is set in its colour first, as the command is
  // defined step by step; every message sets its own colour as well, so none
  // of these settings changes what is shown.
  console.set_colour(kDarkGrey);
  if (state.inventory[kKnife] <= 0) {
    say(console, kDarkGrey, "You don't have a knife!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  console.set_colour(kBrown);
  if (facing_f15(state)) {
    say(console, kBrown, "You can't knife a");
    say(console, kYellow, " F-15 Strike Eagle");
    say(console, kBrown, "!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  console.set_colour(kBrown);
  if (facing_sniper(state)) {
    say(console, kBrown, "You can't knife a");
    say(console, kRed, " sniper");
    say(console, kBrown, "! He's in the");
    say(console, kGreen, " trees!");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  state.roll = draw(game.random, 10, 1);
  if (state.roll == 1) {
    // The broken knife still strikes this once.
    state.inventory[kKnife] -= 1;
    say(console, kBrown, "Your knife broke!");
    console.end_line();
  }
  console.set_colour(kLightRed);
  state.roll = draw(game.random, 10, 5);
  Number& enemy_strength = current_enemy_strength(state);
  enemy_strength -= state.roll;
  const std::string& name = current_enemy_name(state);
  if (enemy_strength <= 0) {
    say(console, kLightRed, "The");
    say(console, kYellow, name);
    say(console, kLightRed, "dies quickly - you wipe your");
    say(console, kRed, " knife");
    say(console, kLightRed, " clean on his");
    say(console, kWhite, " shirt");
    say(console, kLightRed, ".");
    console.end_line();
    enemy_strength = 0;
    return EntryPoint::LootDeadEnemy;
  }
  say(console, kLightRed, "Your knife slashes the");
  say(console, kYellow, name);
  say(console, kLightRed, "but he staggers erect!");
  console.end_line();
  state.enemy_strike_pending = 1;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
