// Punch and kick: two off the enemy a blow, out of reach of the Sniper and the F-15.

#include "game/commands/commands.h"
#include "console/segments.h"

namespace drovak {

EntryPoint punch_or_kick(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  const std::string& name = current_enemy_name(state);
  console.set_colour(kDarkGrey);
  if (facing_f15(state) || facing_sniper(state)) {
    // The word goes back exactly as typed: "KICKing", "punching".
    say(console, kDarkGrey, "Sure, I always go around ");
    console.write_text(state.command);
    console.write_text("ing a");
    say(console, kRed, name);
    say(console, kDarkGrey, ".");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  console.set_colour(kLightCyan);
  Number& enemy_strength = current_enemy_strength(state);
  enemy_strength -= 2;
  if (enemy_strength <= 0) {
    say(console, kLightCyan, "You ");
    say(console, blinking(kLightBlue), state.command);
    say(console, kLightRed, " the");
    say(console, kYellow, name);
    say(console, kLightRed, "and knock him down! The");
    say(console, kYellow, name);
    say(console, kLightRed, "is bleeding profusiously!");
    console.end_line();
    enemy_strength = 0;
    return EntryPoint::LootDeadEnemy;
  }
  say(console, kLightRed, "Your ");
  say(console, kYellow, state.command);
  say(console, kLightRed, " wounds the");
  say(console, kLightMagenta, name);
  say(console, kLightRed, ".");
  console.end_line();
  state.enemy_strike_pending = 1;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
