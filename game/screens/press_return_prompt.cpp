/*
 * Shows one of three press-Return prompts and reads a reply, again and again until the reply comes
 * back empty.
 */
#include "game/screens/press_return_prompt.h"

#include "console/console.h"
#include "console/segments.h"

namespace drovak {
namespace {

// Writes the form up to its reply and reads the reply.
std::string prompt_once(Console& console, PromptForm form) {
  switch (form) {
    case PromptForm::Banner:
      say(console, kWhite, " Please press [");
      say(console, kLightMagenta, "Return");
      console.set_colour(kWhite);
      return console.read_answer("] to continue");
    case PromptForm::Page:
      say(console, kYellow, "Press [");
      say(console, kRed, "Return");
      console.set_colour(kYellow);
      return console.read_answer("] to continue...");
    // The closing bracket is written with say and not handed to read_answer, so that the colour
    // can change between the prompt and the reply.
    case PromptForm::LastPage:
      say(console, kYellow, "Press [");
      say(console, kRed, "Return");
      say(console, kYellow, "] to continue...");
      console.set_colour(kLightMagenta);
      return console.read_answer("");
  }
  // Reached only for a value outside the three forms; the empty reply ends the caller's loop.
  return {};
}

}  // namespace

void press_return_prompt(Console& console, PromptForm form) {
  while (!prompt_once(console, form).empty()) {
  }
}

}  // namespace drovak
