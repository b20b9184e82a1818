#include "game/screens/program.h"

#include "console/console.h"
#include "console/music/music_player.h"
#include "console/program_end.h"
#include "console/random.h"
#include "game/core/game_state.h"
#include "game/turns/play_game.h"
#include "game/screens/closing.h"
#include "game/screens/instructions.h"
#include "game/screens/opening.h"

namespace drovak {
namespace {

// The whole run; returns at the end of the closing sequence.
void run_sequences(GameState& state, Console& console, Random& random, MusicPlayer& music) {
  if (wants_instructions(run_opening(state, console, random, music))) show_instructions(console);
  play_game(state, console, random);
  run_closing(console, music);
}

}  // namespace

int run_program(Platform& platform) {
  Console console(platform);
  Random random;
  GameState state;
  MusicPlayer music(console);

  ProgramEnd end{ProgramEnd::Reason::Normal, 0};
  try {
    run_sequences(state, console, random, music);
  } catch (const ProgramEnd& thrown) {
    end = thrown;
  }

  // Whatever of a tune is still queued is cut off: the program ends here.
  music.stop();
  // At the end of input the console has already told the trace.
  if (end.reason != ProgramEnd::Reason::EndOfInput) {
    platform.trace.program_ended(end.status, console.view());
  }
  console.present();
  return end.status;
}

}  // namespace drovak
