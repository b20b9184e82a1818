// The status report: strength, what the player carries, score and quadrant.

#include <string_view>

#include "game/commands/commands.h"
#include "console/segments.h"

namespace drovak {

namespace {

void report_line(Console& console, std::string_view label, int colour, Number value) {
  say(console, kLightBlue, label);
  say_number(console, colour, value);
  console.end_line();
}

}  // namespace

EntryPoint status_report(Game& game) {
  const GameState& state = game.state;
  Console& console = game.console;
  console.end_line();
  say(console, kWhite, "Status");
  console.end_line();
  say(console, kLightCyan, "----------");
  console.end_line();
  // The labels line up their equals signs in two groups; the dogtags come last
  // and the punch is never shown.
  report_line(console, "Strength = ", kLightMagenta, state.strength);
  report_line(console, "Guns     = ", kYellow, state.inventory[kMachineGun]);
  report_line(console, "Knives   = ", kLightRed, state.inventory[kKnife]);
  report_line(console, "Dollars  = ", kLightGreen, state.inventory[kDollarBill]);
  report_line(console, "Grenades = ", kBrown, state.inventory[kGrenade]);
  report_line(console, "Flamethrowers     = ", kCyan, state.inventory[kFlamethrower]);
  report_line(console, "Good luck charms  = ", kWhite, state.inventory[kGoodLuckCharm]);
  report_line(console, "Rounds            = ", kRed, state.inventory[kRound]);
  report_line(console, "F-Thrower charges = ", kDarkGrey, state.inventory[kFlameCharge]);
  report_line(console, "Dogtags           = ", kLightCyan, state.inventory[kDogtag]);
  report_line(console, "Score = ", kLightMagenta, state.score);
  say(console, kLightBlue, "Quadrant (");
  say_number(console, kLightCyan, state.quadrant);
  say(console, kLightBlue, ")");
  console.end_line();
  return EntryPoint::CommandPrompt;
}

}  // namespace drovak
