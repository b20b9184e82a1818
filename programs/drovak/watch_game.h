#pragma once
// drovak --watch FILE: a recorded game played again on the terminal by the
// game's own code, with its tunes, its keys at the recorded rhythm and its
// times of day, and the player's keys between the record's: Space pauses and
// resumes, + and - change the speed, Right skips to the next input wait, q or
// Esc stops. Watching writes nothing.

#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/record/load_record.h"
#include "platform/trace.h"

namespace drovak {

struct Watched {
  std::optional<int> status;  // nothing: the terminal was refused (the reason is on standard error)
  // The one line to say once the terminal is given back: where the record no
  // longer replays (status 3), or that it stopped before the game's end.
  std::optional<std::string> said;
};

Watched watch_on_terminal(const LoadedRecord& record, Files& files, Trace& trace);

// The exit status of a watched record that no longer replays.
inline constexpr int kWatchDiverged = 3;

}  // namespace drovak
