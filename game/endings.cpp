// The two end screens of the game.

#include "game/endings.h"

#include "console/segments.h"

namespace drovak {

// Takes the score from play.state unchanged and only displays it, so whatever still has to count
// must be added before this step is reached.
EntryPoint show_victory(Play& play) {
  Console& console = play.console;
  console.clear_screen();
  say(console, 28, "                             ** ");
  say(console, 14, "  VICTORY!");
  say(console, 28, "  **");
  console.end_line();
  console.end_line();
  say(console, 28, "                                                  ");
  console.end_line();
  // The colour is set ahead of the five line ends so that it is already in force while they go
  // out.
  console.set_colour(25);
  end_lines(console, 5);
  say(console, 25, "                      *");
  say(console, 11, " Your buddies welcome you back!  ");
  console.end_line();
  console.end_line();
  say(console, 27, "* ");
  say(console, 9, " The company commander awards you the bronze star for your heroic actions   ");
  console.end_line();
  console.end_line();
  say(console, 11, "                           Your final score was");
  say_number(console, 13, play.state.score);
  console.end_line();
  // Holds the finished page before GameOver is handed back, which makes play_game return.
  console.counting_pause(5000);
  return EntryPoint::GameOver;
}

// Here the pause comes before the clearing, the reverse of the victory screen, and the step
// returns without a second pause once the score is up.
EntryPoint show_death(Play& play) {
  Console& console = play.console;
  // The fatal blow or the farewell stays up during the pause.
  console.counting_pause(2000);
  console.set_colour(30);
  console.clear_screen();
  end_lines(console, 5);
  say(console, 30, "  * ");
  say(console, 12, "Your bloody body lies unfound");
  say(console, 15, " -");
  say(console, 12, " except by the creatures of the jungle...  ");
  console.end_line();
  console.end_line();
  say(console, 30, "                         * ");
  say(console, 11, "You didn't make it, Soldier  ");
  console.end_line();
  console.end_line();
  say(console, 30, "                         * ");
  // The figure that follows is the score less 100: 180 appears as 80, and 40 appears as -60. No
  // lower bound is applied.
  say(console, 9, "Your final score was ");
  // The deduction is for the display only; the score itself stays.
  say_number(console, 15, static_cast<Number>(static_cast<double>(play.state.score) - 100));
  say(console, 9, ".");
  console.end_line();
  console.end_line();
  return EntryPoint::GameOver;
}

}  // namespace drovak
