// The two end screens of the game.

#include "game/core/endings.h"

#include "console/segments.h"

namespace drovak {

// Prints game.state.score as it stands and works nothing out, so the score has to be brought up to
// date before control is handed here. The screen is cleared at once, without the pause that
// show_death makes first.
EntryPoint show_victory(Game& game) {
  Console& console = game.console;
  console.clear_screen();
  say(console, blinking(kLightRed), "                             ** ");
  say(console, kYellow, "  VICTORY!");
  say(console, blinking(kLightRed), "  **");
  console.end_line();
  console.end_line();
  say(console, blinking(kLightRed), "                                                  ");
  console.end_line();
  console.set_colour(blinking(kLightBlue));
  end_lines(console, 5);
  say(console, blinking(kLightBlue), "                      *");
  say(console, kLightCyan, " Your buddies welcome you back!  ");
  console.end_line();
  console.end_line();
  say(console, blinking(kLightCyan), "* ");
  say(console, kLightBlue, " The company commander awards you the bronze star for your heroic actions   ");
  console.end_line();
  console.end_line();
  say(console, kLightCyan, "                           Your final score was");
  say_number(console, kLightMagenta, game.state.score);
  console.end_line();
  // The pause comes after the score line, so the whole page can be read before GameOver ends the
  // turn loop.
  console.counting_pause(5000);
  return EntryPoint::GameOver;
}

// Like the victory screen it only reads the state, so the score must already be final.
EntryPoint show_death(Game& game) {
  Console& console = game.console;
  // The fatal blow or the farewell stays up during the pause.
  console.counting_pause(2000);
  console.set_colour(blinking(kYellow));
  console.clear_screen();
  end_lines(console, 5);
  say(console, blinking(kYellow), "  * ");
  say(console, kLightRed, "Your bloody body lies unfound");
  say(console, kWhite, " -");
  say(console, kLightRed, " except by the creatures of the jungle...  ");
  console.end_line();
  console.end_line();
  say(console, blinking(kYellow), "                         * ");
  say(console, kLightCyan, "You didn't make it, Soldier  ");
  console.end_line();
  console.end_line();
  say(console, blinking(kYellow), "                         * ");
  // A score of 250 is shown as 150 and one of 60 as -40, since nothing stops the figure at zero.
  say(console, kLightBlue, "Your final score was ");
  // The deduction is for the display only; the score itself stays.
  say_number(console, kWhite, static_cast<Number>(static_cast<double>(game.state.score) - 100));
  say(console, kLightBlue, ".");
  console.end_line();
  console.end_line();
  return EntryPoint::GameOver;
}

}  // namespace drovak
