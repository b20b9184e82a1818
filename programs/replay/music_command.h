#pragma once
// drovak-replay music TEXT...: each text read by the music notation reader,
// the settings carried from one text to the next, one "music" event a text.

#include <ostream>

#include "programs/replay/command_line.h"

namespace drovak {

// Writes the events; stops at the first text the notation does not allow,
// with an "error" event. Returns the exit status: 0, or 1 when out failed.
int run_music_command(const MusicCommand& command, std::ostream& out);

}  // namespace drovak
