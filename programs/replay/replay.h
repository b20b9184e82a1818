#pragma once
// One replay: the whole program on headless back ends, its events written as
// JSON Lines.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/record/game_record.h"
#include "platform/record/record_checks.h"
#include "platform/keyboard.h"
#include "programs/replay/command_line.h"
#include "programs/replay/record_stream.h"

namespace drovak {

// Why the pictures cannot be looked up in --data DIR (it does not exist, or
// is not a directory), for the one-line report; nothing when they can.
std::optional<std::string> data_dir_problem(const std::string& directory);

// The tool's exit status when the events could not all be written.
inline constexpr int kEventsNotWritten = 1;

// Runs the program with these keys and writes its events to out. Returns the
// tool's exit status: 0 once the program has ended or the keys have run out
// (the program's own status is in the "end" event), kEventsNotWritten when
// out failed.
int run_replay(const ReplayOptions& options, std::vector<Key> keys, std::ostream& out);
// The same with keys read as the program reads them (open_keys_file).
int run_replay(const ReplayOptions& options, Keyboard& keys, std::ostream& out);

// The tool's exit status when a record no longer replays.
inline constexpr int kRecordDiverged = 3;

struct RecordReplay {
  int status = 0;                        // as run_replay's, or kRecordDiverged
  std::optional<Divergence> divergence;  // where, with kRecordDiverged
};

// The same for a recorded game: its seed, its times of day in the order the
// game read them, and its keys; options gives the pictures' directory and
// whether the record's screen checks are compared (the replay then stops at
// the first wait whose screen is not the record's).
RecordReplay run_replay(const ReplayOptions& options, GameRecord record, std::ostream& out);
// The same for a record read from its file as the game goes.
RecordReplay run_replay(const ReplayOptions& options, RecordStream& record, std::ostream& out);

}  // namespace drovak
