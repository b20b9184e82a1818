#include "tools/replay/replay_wiring.h"

#include "console/console.h"
#include "console/program_end.h"
#include "console/random.h"
#include "game/game.h"
#include "game/game_state.h"
#include "platform/audio/speakers.h"
#include "platform/files/disk_files.h"

namespace drovak {

std::unique_ptr<Speaker> replay_speaker() { return make_headless_speaker(); }

std::unique_ptr<Files> replay_files(const std::optional<std::string>& data_dir) {
  if (data_dir) return std::make_unique<DirectoryFiles>(*data_dir);
  return std::make_unique<DiskFiles>();
}

// Until the program's own flow is on main: the game alone, from its tables to
// its end screen.
void run_replayed_program(Platform& platform) {
  Console console(platform);
  Random random;
  GameState state;
  try {
    fill_fixed_tables(state, console, random);
    play_game(state, console, random);
    platform.trace.program_ended(0, console.view());
  } catch (const ProgramEnd& end) {
    if (end.reason != ProgramEnd::Reason::EndOfInput) {
      platform.trace.program_ended(end.status, console.view());
    }
  }
}

}  // namespace drovak
