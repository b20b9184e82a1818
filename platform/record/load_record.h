#pragma once
// A record read from its file, for the programs that play one again
// (drovak --watch, drovak-replay --from).

#include <optional>
#include <string>

#include "platform/record/game_record.h"

namespace drovak {

struct LoadedRecord {
  GameRecord record;
  std::string shown;                 // the file's name as it can stand in a one-line message
  std::optional<std::string> error;  // "FILE:LINE: reason", for the one-line report
  // When the record's last line is cut short: "FILE:LINE: ...", the line
  // said on standard error before the record, up to that line, is played.
  std::optional<std::string> notice;
};

// Reads and parses a game record written by drovak --record.
LoadedRecord load_record(const std::string& file);

}  // namespace drovak
