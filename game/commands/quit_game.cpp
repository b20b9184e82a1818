// Giving up: a farewell, then the death screen.

#include "game/commands/commands.h"
#include "console/segments.h"

namespace drovak {

EntryPoint quit_game(Game& game) {
  Console& console = game.console;
  // Always the small-letter word, whichever spelling was typed.
  say(console, kLightRed, "I guess you know what happens to people who '");
  say(console, kYellow, "end");
  say(console, kLightRed, "' up in the jungle?");
  console.end_line();
  return EntryPoint::Death;
}

}  // namespace drovak
