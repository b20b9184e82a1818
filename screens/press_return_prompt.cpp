/*
 * Asks for Return in one of three wordings and asks again until the reply is empty, leaving each
 * reply in the game state.
 */
#include "screens/press_return_prompt.h"

#include "console/console.h"
#include "console/segments.h"
#include "game/game_state.h"

namespace drovak {
namespace {

// Writes the form up to its reply and reads the reply.
std::string prompt_once(Console& console, PromptForm form) {
  switch (form) {
    case PromptForm::Banner:
      say(console, 15, " Please press [");
      say(console, 13, "Return");
      console.set_colour(15);
      return console.read_answer("] to continue");
    case PromptForm::Page:
      say(console, 14, "Press [");
      say(console, 4, "Return");
      console.set_colour(14);
      return console.read_answer("] to continue...");
    case PromptForm::LastPage:
      say(console, 14, "Press [");
      say(console, 4, "Return");
      say(console, 14, "] to continue...");
      // The closing text is already out in 14, so 13 colours the reply alone; the other forms let
      // read_answer write it in the reply's colour.
      console.set_colour(13);
      return console.read_answer("");
  }
  // A value outside the three forms gives an empty reply, which ends the caller's loop.
  return {};
}

}  // namespace

void press_return_prompt(GameState& state, Console& console, PromptForm form) {
  // A reply such as "x" brings the whole prompt again, so pause_reply is empty on return.
  do {
    state.pause_reply = prompt_once(console, form);
  } while (!state.pause_reply.empty());
}

}  // namespace drovak
