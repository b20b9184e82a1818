#pragma once
// One replay: the whole program on headless back ends, its events written as
// JSON Lines.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/record/game_record.h"
#include "platform/keyboard.h"
#include "tools/replay/command_line.h"

namespace drovak {

struct LoadedKeys {
  std::vector<Key> keys;
  std::optional<std::string> error;  // the reason, for the one-line report
};

// Reads and parses the keys file ("-": standard input).
LoadedKeys load_keys(const std::string& file);

struct LoadedRecord {
  GameRecord record;
  std::optional<std::string> error;  // "FILE:LINE: reason", for the one-line report
  // When the record's last line is cut short: "FILE:LINE: ...", the line
  // said on standard error before the record, up to that line, is replayed.
  std::optional<std::string> notice;
};

// Reads and parses a game record written by drovak --record.
LoadedRecord load_record(const std::string& file);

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

// The same for a recorded game: its seed, its times of day in the order the
// game read them, and its keys; options gives only the pictures' directory.
int run_replay(const ReplayOptions& options, GameRecord record, std::ostream& out);

}  // namespace drovak
