#pragma once
// From the program's first bell to the question whether to show the instructions.

#include <string>
#include <string_view>

namespace drovak {

class Console;
class MusicPlayer;
class Random;
struct GameState;

// The maker's banner and its prompt, the title picture under the theme tune,
// the fixed tables, the welcome banner and the instructions question, whose
// answer it returns.
std::string run_opening(GameState& state, Console& console, Random& random, MusicPlayer& music);

// Only these four answers, exactly as typed (read_answer has already dropped
// the blanks and quotes around them), ask for the instructions.
bool wants_instructions(std::string_view answer);

}  // namespace drovak
