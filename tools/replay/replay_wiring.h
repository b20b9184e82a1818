#pragma once
// The parts of a replay that come from other modules: the speaker, the
// picture files and the program itself.

#include <memory>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/platform.h"
#include "platform/speaker.h"

namespace drovak {

// A speaker that takes the music's entries at once and sounds nothing.
std::unique_ptr<Speaker> replay_speaker();

// The pictures of data_dir alone, or the game's usual lookup.
std::unique_ptr<Files> replay_files(const std::optional<std::string>& data_dir);

// Runs the program to its end or to the end of the keys.
void run_replayed_program(Platform& platform);

}  // namespace drovak
