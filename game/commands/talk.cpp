// Talking: only the two weakest kinds can be friendly; the others attack.

#include "console/segments.h"
#include "game/core/draw.h"
#include "game/commands/commands.h"

namespace drovak {

EntryPoint talk(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  // Kept in a local, so state.roll still holds its earlier value afterwards.
  Number roll = draw(game.random, 100, 1);
  // Taking 30 off turns a draw of 40 into 10, which still passes below. That gives the Untrained
  // Soldier 40 friendly draws in 100, against 10 for the Leftist Terrorist.
  if (texts_equal(current_enemy_name(state), " Untrained Soldier ")) roll -= 30;
  const int kind = current_kind(state);
  const bool friendly = roll <= 10 && kind != kSoldier && kind != kSniper && kind != kStrikeEagle;
  if (friendly) {
    say(console, kLightRed, "The kind");
    say(console, kYellow, current_enemy_name(state));
    say(console, kLightRed, "led you safely through");
    say(console, kWhite, " one");
    say(console, kLightRed, " quadrant!");
    console.end_line();
    // This ends the encounter through the enemy's strength alone; state.quadrant is not changed
    // here, whatever the message says.
    current_enemy_strength(state) = 0;
    return EntryPoint::TurnTop;
  }
  say(console, kLightRed, "Obviously the");
  say(console, kYellow, current_enemy_name(state));
  say(console, kLightRed, "wasn't friendly, it just");
  say(console, kWhite, " attacked");
  say(console, kLightRed, " you!");
  console.end_line();
  state.enemy_strike_pending = 1;
  return EntryPoint::TurnTop;
}

}  // namespace drovak
