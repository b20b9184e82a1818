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
#include <variant>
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

// Reads a whole record held in memory.
ParsedRecord parse_record(std::string_view text);

// What one line of a record holds: nothing (its first line, a blank line, a
// comment), the seed, a time of day, keys (a key line's one key with its
// gap, or a keys line's keys, their gaps 0), a screen check or the game's
// version.
struct RecordSeed {
  std::uint8_t value = 0;
};
struct RecordKeys {
  std::vector<Key> keys;
  std::vector<std::uint32_t> gaps_ms;  // one a key
};
struct RecordGame {
  std::string version;
};
using RecordLine = std::variant<std::monostate, RecordSeed, TimeOfDay, RecordKeys, ScreenCheck, RecordGame>;

// Reads a record a line at a time, as a file is read, so that what it holds
// can be used as it comes and a record of any size costs the memory of its
// longest line. parse_record is this over a whole text.
class RecordParser {
 public:
  struct Read {
    RecordLine holds;
    std::optional<RecordError> error;  // the line is malformed: the record is refused
    // The last line, without its line end, that cannot be read: the record
    // was cut there (a full disk, a kill while it was written), and all the
    // lines before it stand.
    bool cut = false;
  };

  // The record's next line: `line` without its "\n" (a "\r" before it is
  // left out here); `ended`: the line had its "\n"; `last`: nothing follows
  // it. After an error or a cut, the record has ended: read no further.
  Read line(std::string_view line, bool ended, bool last);

  // The record's next line, after the first, when it is known to be well
  // formed (the record was read through before) and what it holds is not
  // wanted: it is counted, not read.
  void skip_line() { ++number_; }

  // The word a line after the first starts with, as line() reads it: what
  // it holds ("seed", "time", "key", "keys", "check", "game").
  static std::string_view word(std::string_view line);

  // The format's version, as the first line gave it.
  int format() const { return format_; }
  // The number of the line read last, from 1.
  int line_number() const { return number_; }

 private:
  std::optional<RecordError> header(std::string_view line, bool last);
  std::optional<RecordError> word_line(std::string_view word, std::string_view value, RecordLine& holds);
  std::optional<RecordError> keys(std::string_view value, int column_before, RecordLine& holds);
  std::optional<RecordError> key(std::string_view value, RecordLine& holds);
  std::optional<RecordError> check(std::string_view value, RecordLine& holds);
  RecordError error(std::string message, int column = 0) const {
    return RecordError{number_, column, std::move(message)};
  }

  int format_ = 2;
  int number_ = 0;
  bool seed_read_ = false;
  bool game_read_ = false;
  int checks_read_ = 0;
};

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
