#pragma once
// The tables fixed for the whole run, and the set-up of the one game.

namespace drovak {

struct GameState;
class Console;
class Random;

// Seeds the random numbers from the timer tick byte, draws the enemies' damage
// and fills the name and strength tables. Writes nothing.
void fill_fixed_tables(GameState& state, Console& console, Random& random);

// The strength and the inventory a game starts with, and no enemy chosen yet.
void new_game(GameState& state);

}  // namespace drovak
