#pragma once
// What the presentation screens call of the game play.

namespace drovak {

struct GameState;
class Console;
class Random;

// Seeds the random numbers from the timer tick byte, draws the enemies' damage
// and fills the name and strength tables. Writes nothing.
void fill_fixed_tables(GameState& state, Console& console, Random& random);

// new_game, then start_game and the turn loop, until the victory or the death
// screen has been shown; the closing sequence follows when this returns.
void play_game(GameState& state, Console& console, Random& random);

}  // namespace drovak
