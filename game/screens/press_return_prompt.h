#pragma once
// The game's one press-Return prompt: it goes on only after an empty reply.

namespace drovak {

class Console;

enum class PromptForm {
  Banner,    // under the maker's banner
  Page,      // under instruction pages 1 to 3 and at the start of the closing
  LastPage,  // under the last instruction page: the reply is typed in colour 13
};

// Writes the prompt of that form and reads the reply, writing the whole form
// again on the next line for as long as the reply is not empty.
void press_return_prompt(Console& console, PromptForm form);

}  // namespace drovak
