// The status report: strength, what the player carries, score and quadrant.

#include <string_view>

#include "commands/commands.h"
#include "console/segments.h"

namespace drovak {

namespace {

void report_line(Console& console, std::string_view label, int colour, Number value) {
  say(console, 9, label);
  say_number(console, colour, value);
  console.end_line();
}

}  // namespace

EntryPoint status_report(Play& play) {
  const GameState& state = play.state;
  Console& console = play.console;
  console.end_line();
  say(console, 15, "Status");
  console.end_line();
  say(console, 11, "----------");
  console.end_line();
  // The labels line up their equals signs in two groups; the dogtags come last
  // and the punch is never shown.
  report_line(console, "Strength = ", 13, state.strength);
  report_line(console, "Guns     = ", 14, state.inventory[kMachineGun]);
  report_line(console, "Knives   = ", 12, state.inventory[kKnife]);
  report_line(console, "Dollars  = ", 10, state.inventory[kDollarBill]);
  report_line(console, "Grenades = ", 6, state.inventory[kGrenade]);
  report_line(console, "Flamethrowers     = ", 3, state.inventory[kFlamethrower]);
  report_line(console, "Good luck charms  = ", 15, state.inventory[kGoodLuckCharm]);
  report_line(console, "Rounds            = ", 4, state.inventory[kRound]);
  report_line(console, "F-Thrower charges = ", 8, state.inventory[kFlameCharge]);
  report_line(console, "Dogtags           = ", 11, state.inventory[kDogtag]);
  report_line(console, "Score = ", 13, state.score);
  say(console, 9, "Quadrant (");
  say_number(console, 11, state.quadrant);
  say(console, 9, ")");
  console.end_line();
  return EntryPoint::CommandPrompt;
}

}  // namespace drovak
