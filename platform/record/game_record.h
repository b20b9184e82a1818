#pragma once
// The record of a game as the game read it: the timer tick byte it seeded
// from, every time of day it read and every key it read, in that order, and
// a check of the screen at each input wait, as text a person can read and
// edit. drovak writes it (--record FILE), drovak --watch FILE and
// drovak-replay --from FILE play it:
//
//   drovak record 2
//   game 1.0.0
//   check 1 5d0c3a7e
//   key 2310 {Enter}
//   seed 88
//   check 2 0b61f4d2
//   key 940 n
//   key 180 {Enter}
//   time 12:00:00.00
//
// After the first line, each line is a word and its value: "game VERSION"
// (the version of drovak that wrote it), "seed N" (0..255), "time
// HH:MM:SS.CC", "key MS KEY" (one key in the key notation, MS milliseconds
// after the key before it), "keys KEYS" (keys in the key notation without
// their times, where the line's own end means nothing: Enter is {Enter}) and
// "check N HASH" (the screen at the N-th input wait). Version 1 records have
// only seed, time and keys lines. Blank lines and lines starting with "#" are
// left out; a "\r" before a line end is ignored.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace drovak {

// The first line of a record this program writes, and of the older version it reads.
inline constexpr std::string_view kRecordHeader = "drovak record 2";
inline constexpr std::string_view kRecordHeaderVersion1 = "drovak record 1";

// The longest time a key is written as coming after the one before: a day.
inline constexpr std::uint32_t kLongestKeyGapMs = 86'400'000;

// The screen as the game showed it when it started to wait for input.
struct ScreenCheck {
  int wait = 0;            // 1 for the game's first input wait, counting up
  std::uint32_t hash = 0;  // screen_check() of the screen then
  int line = 0;            // the record's line that holds it, for messages (0: not read from text)
};

// What a record holds.
struct GameRecord {
  int format = 2;                           // the version of the format it was read in
  std::optional<std::string> game_version;  // the drovak that wrote it; nothing: not said
  std::optional<std::uint8_t> seed;         // nothing: the game ended before it read one
  std::vector<TimeOfDay> times;             // in the order the game read them
  std::vector<Key> keys;                    // in the order the game read them
  std::vector<std::uint32_t> key_gaps_ms;   // one a key: after the key before it (0 where not recorded)
  std::vector<ScreenCheck> checks;          // in the order of the waits, from wait 1 without a gap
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

// Where a record's text goes, line by line, as the game reads.
class RecordOutput {
 public:
  virtual ~RecordOutput() = default;
  // One or more whole lines.
  virtual void write(std::string_view text) = 0;
};

// A record kept in memory, as the page keeps the game being played for its
// "Save game".
class RecordText final : public RecordOutput {
 public:
  void write(std::string_view text) override { text_ += text; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Writes what the game reads as it reads it, in the current version of the
// format: each line goes to the output whole and at once, so that a game
// ended by a signal or a crash leaves its record complete up to the last key
// read.
class RecordWriter {
 public:
  // Writes the first line and the game's version.
  RecordWriter(RecordOutput& out, std::string_view game_version);
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  void seed(std::uint8_t tick_byte);
  void time(const TimeOfDay& time);
  // A key read that long after the one before it (longer is written as kLongestKeyGapMs).
  void key(Key key, std::chrono::milliseconds after_previous);
  // The screen at the game's `wait`-th input wait.
  void check(int wait, std::uint32_t hash);

 private:
  RecordOutput& out_;
};

// A whole number 0..255 in decimal digits only.
std::optional<std::uint8_t> parse_seed(std::string_view text);

// HH:MM:SS.CC, two digits each, within a day.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text);

// HH:MM:SS.CC, as parse_time_of_day reads it.
std::string time_of_day_text(const TimeOfDay& time);

}  // namespace drovak
