#pragma once
// A record read from its file, for the programs that play one again
// (drovak --watch, drovak-replay --from).

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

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
// The same for a record already opened, named `shown` in the messages.
LoadedRecord load_record(std::FILE* stream, const std::string& shown);

// The one-line report of a malformed record: "FILE:LINE: reason", with the
// column after the line for a fault in a key.
std::string record_error_text(std::string_view shown, const RecordError& error);

// The one-line report of a record that cannot be read, for this reason.
std::string record_unreadable_text(std::string_view shown, std::string_view reason);

// The line said before a record whose last line, `cut_line`, is cut short.
std::string record_cut_notice(std::string_view shown, int cut_line);

}  // namespace drovak
