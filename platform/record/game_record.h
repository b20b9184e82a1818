#pragma once
// The record of a game as the game read it: the timer tick byte it seeded
// from, every time of day it read and every key it read, in that order, as
// text a person can read and edit. drovak writes it (--record FILE) and
// drovak-replay plays it (--from FILE):
//
//   drovak record 1
//   seed 88
//   keys {Enter}
//   keys n{Enter}
//   keys walk{Enter}
//   time 12:00:00.00
//
// After the first line, each line is a word and its value: "seed N" (0..255),
// "time HH:MM:SS.CC", or "keys" and keys in the key notation, where a key
// line's own end means nothing (Enter is written {Enter}). Blank lines and
// lines starting with "#" are left out; a "\r" before a line end is ignored.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace drovak {

// The first line of every record: the format and its version.
inline constexpr std::string_view kRecordHeader = "drovak record 1";

// What a record holds.
struct GameRecord {
  std::optional<std::uint8_t> seed;  // nothing: the game ended before it read one
  std::vector<TimeOfDay> times;      // in the order the game read them
  std::vector<Key> keys;             // in the order the game read them
};

struct RecordError {
  int line = 1;    // 1-based line of the record
  int column = 0;  // 1-based character within the line for a fault in a key, else 0
  std::string message;
};

struct ParsedRecord {
  GameRecord record;
  std::optional<RecordError> error;  // set when the text is malformed; record is then empty
  // The last line, when it has no line end and cannot be read: the record
  // was cut there, and `record` holds all the lines before it.
  std::optional<int> cut_line;
};

ParsedRecord parse_record(std::string_view text);

// Why a record's first line is not that of a record this program reads.
std::optional<std::string> record_header_problem(std::string_view line);

// What one line after the first holds: nothing (a blank line, a comment), a
// seed, a time, or keys; or why it cannot be read (`line` left 0).
struct RecordLine {
  std::optional<std::uint8_t> seed;
  std::optional<TimeOfDay> time;
  std::vector<Key> keys;
  std::optional<RecordError> error;
};

// The line without its line end (and without a "\r" before it).
RecordLine read_record_line(std::string_view line);

// Where a record's text goes, piece by piece, as the game reads.
class RecordOutput {
 public:
  virtual ~RecordOutput() = default;
  virtual void write(std::string_view text) = 0;
};

// Writes what the game reads as it reads it: each piece goes to the output
// at once, so that a game ended by a signal or a crash leaves its record
// complete up to the last key read. The keys of one typed line share a line.
class RecordWriter {
 public:
  explicit RecordWriter(RecordOutput& out);  // writes the first line
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  void seed(std::uint8_t tick_byte);
  void time(const TimeOfDay& time);
  void key(Key key);
  // Ends a line of keys left open; the record is whole without it too.
  void finish();

 private:
  void end_keys_line();

  RecordOutput& out_;
  bool in_keys_line_ = false;
};

// A whole number 0..255 in decimal digits only.
std::optional<std::uint8_t> parse_seed(std::string_view text);

// HH:MM:SS.CC, two digits each, within a day.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text);

// HH:MM:SS.CC, as parse_time_of_day reads it.
std::string time_of_day_text(const TimeOfDay& time);

}  // namespace drovak
