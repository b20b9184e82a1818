#pragma once
// The four instruction pages, shown after a yes to the opening question.

namespace drovak {

class Console;
struct GameState;

// The story, the commands on two pages, then talking, the enemies and the
// strength rules; each page waits for Return on an empty line.
void show_instructions(Console& console);

}  // namespace drovak
