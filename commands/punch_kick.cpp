// Punch and kick: two off the enemy a blow, out of reach of the Sniper and the F-15.

#include "commands/commands.h"
#include "console/segments.h"

namespace drovak {

EntryPoint punch_or_kick(Play& play) {
  GameState& state = play.state;
  Console& console = play.console;
  const std::string& name = current_enemy_name(state);
  console.set_colour(8);
  if (facing_f15(state) || facing_sniper(state)) {
    // The word goes back exactly as typed: "KICKing", "punching".
    say(console, 8, "Sure, I always go around ");
    console.write_text(state.command);
    console.write_text("ing a");
    say(console, 4, name);
    say(console, 8, ".");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  console.set_colour(11);
  Number& enemy_strength = current_enemy_strength(state);
  enemy_strength -= 2;
  if (enemy_strength <= 0) {
    say(console, 11, "You ");
    say(console, 25, state.command);
    say(console, 12, " the");
    say(console, 14, name);
    say(console, 12, "and knock him down! The");
    say(console, 14, name);
    say(console, 12, "is bleeding profusiously!");
    console.end_line();
    enemy_strength = 0;
    return EntryPoint::LootDeadEnemy;
  }
  say(console, 12, "Your ");
  say(console, 14, state.command);
  say(console, 12, " wounds the");
  say(console, 13, name);
  say(console, 12, ".");
  console.end_line();
  state.enemy_strike_pending = 1;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
