#pragma once
// After either end screen: Return, the closing picture under the closing tune,
// the farewell with the time of day, and a last pause.

namespace drovak {

class Console;
class MusicPlayer;
struct GameState;

// Returns when the program is to end; the runner then cuts off whatever of
// the tune is still queued.
void run_closing(Console& console, MusicPlayer& music);

}  // namespace drovak
