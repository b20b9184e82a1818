/*
 * Reads a recorded game from its text form and writes one line by line. parse_record cuts the text
 * at newlines and hands each line to a RecordParser, which takes the header first, then goes by a
 * line's first word and returns one typed value; parse_record gathers these by type into a
 * GameRecord. The parser carries its format, line number, check count and the seed and game lines
 * seen from one line to the next, so lines have to reach it in file order. RecordWriter puts out
 * the header and game line on construction, then a line per call.
 */
#include "platform/record/game_record.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/headless/key_notation.h"
#include "platform/printable.h"
#include "platform/record/screen_check.h"

namespace drovak {
namespace {

bool all_digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Two digits at text[at], at most `largest`.
std::optional<int> two_digits(std::string_view text, std::size_t at, int largest) {
  // substr throws if at lies past the end, so the caller checks the length first, as
  // parse_time_of_day does.
  const std::string_view digits = text.substr(at, 2);
  if (digits.size() != 2 || !all_digits(digits)) return std::nullopt;
  const int value = (digits[0] - '0') * 10 + (digits[1] - '0');
  if (value > largest) return std::nullopt;
  return value;
}

// Strips spaces but not tabs; a text of nothing but spaces comes back empty.
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

constexpr std::string_view kKeysWord = "keys";
constexpr std::string_view kKeyWord = "key";

// A whole number in decimal digits only, at most `largest`.
std::optional<std::uint32_t> parse_count(std::string_view text, std::uint32_t largest) {
  if (!all_digits(text)) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    // The value before this step is at most `largest`, below 2^32, so ten times it fits 64 bits.
    // Checking after each digit stops a long number before it can wrap.
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > largest) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> parse_hash(std::string_view text) {
  // Eight digits fill the 32 bits exactly, so no shift below loses a digit. A shorter hash needs
  // its leading zeros.
  if (text.size() != 8) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

// The longest game version a record may name.
constexpr std::size_t kLongestVersion = 64;

}  // namespace

std::optional<RecordError> RecordParser::header(std::string_view line, bool last) {
  // A text with no bytes still arrives as one empty last line; it gets a message of its own.
  if (line.empty() && last) return error("an empty file, not a drovak record");
  if (line == kRecordHeader) {
    // The format decides which words word_line accepts from here on.
    format_ = 2;
    return std::nullopt;
  }
  if (line == kRecordHeaderVersion1) {
    format_ = 1;
    return std::nullopt;
  }
  constexpr std::string_view kFormat = "drovak record ";
  if (line.starts_with(kFormat)) {
    return error("a record of version '" + printable(line.substr(kFormat.size())) +
                 "': this version of drovak reads versions 1 and 2");
  }
  return error("not a drovak record: the first line is not '" + std::string(kRecordHeader) + "'");
}

// The value is parsed untrimmed, since a space in it is a key. Error columns count from 1 within
// the value, so column_before shifts them to the line: in "keys {Foo}" it is 5 and the fault is at
// column 6.
std::optional<RecordError> RecordParser::keys(std::string_view value, int column_before, RecordLine& holds) {
  ParsedKeys keys = parse_key_notation(value);
  if (keys.error) return error(keys.error->message, column_before + keys.error->column);
  // A keys line carries no timing, so its gaps are 0, one per key to keep both lists the same
  // length. The count is taken before the keys are moved away.
  std::vector<std::uint32_t> gaps(keys.keys.size(), 0);
  holds = RecordKeys{std::move(keys.keys), std::move(gaps)};
  return std::nullopt;
}

std::optional<RecordError> RecordParser::key(std::string_view value, RecordLine& holds) {
  const std::size_t space = value.find(' ');
  const auto gap = parse_count(value.substr(0, space), kLongestKeyGapMs);
  // Without a space there is no key text, and space + 1 below would wrap to 0 and take the number
  // as the key.
  if (!gap || space == std::string_view::npos) {
    return error("a key line is 'key MS KEY', MS the milliseconds since the key before, at most " +
                 std::to_string(kLongestKeyGapMs) + ", not '" + printable(value) + "'");
  }
  const std::string_view text = value.substr(space + 1);
  // For "key 120 a" this is 3 + 1 + 3 + 1 = 8, so the key stands at column 9.
  const int column_before = static_cast<int>(kKeyWord.size() + 1 + space + 1);
  ParsedKeys keys = parse_key_notation(text);
  if (keys.error) return error(keys.error->message, column_before + keys.error->column);
  // Nothing after the space is refused as well; a single space there is one key.
  if (keys.keys.size() != 1) {
    return error("a key line holds one key, not " + std::to_string(keys.keys.size()) + ": '" + printable(text) + "'",
                 column_before + 1);
  }
  holds = RecordKeys{std::move(keys.keys), {*gap}};
  return std::nullopt;
}

// Checks have to be numbered 1, 2, 3 and so on without a gap or repeat. The count moves on after a
// line passes in full, so a refused line leaves it as it was.
std::optional<RecordError> RecordParser::check(std::string_view value, RecordLine& holds) {
  const std::size_t space = value.find(' ');
  const int expected = checks_read_ + 1;
  // Capping the number at the largest int keeps the cast below from changing its value.
  const auto wait = parse_count(value.substr(0, space), std::numeric_limits<int>::max());
  const auto hash = space == std::string_view::npos ? std::nullopt : parse_hash(trimmed(value.substr(space + 1)));
  if (!wait || !hash) {
    return error("a check line is 'check N HASH', N the input wait and HASH eight hexadecimal digits, not '" +
                 printable(value) + "'");
  }
  if (static_cast<int>(*wait) != expected) {
    return error("the check of wait " + std::to_string(*wait) + " where the check of wait " + std::to_string(expected) +
                 " comes next");
  }
  checks_read_ = expected;
  holds = ScreenCheck{expected, *hash, number_};
  return std::nullopt;
}

// Seed and game may appear once each, while time, key, keys and check may repeat. The words key,
// check and game belong to version 2; in a version 1 record they fall through to the unknown line
// error.
std::optional<RecordError> RecordParser::word_line(std::string_view word, std::string_view value, RecordLine& holds) {
  const bool version2 = format_ >= 2;
  if (word == "seed") {
    const auto seed = parse_seed(trimmed(value));
    if (!seed) return error("the seed must be a whole number from 0 to 255, not '" + printable(value) + "'");
    if (seed_read_) return error("a second seed line: a game reads its seed once");
    seed_read_ = true;
    holds = RecordSeed{*seed};
  } else if (word == "time") {
    const auto time = parse_time_of_day(trimmed(value));
    if (!time) return error("the time must be HH:MM:SS.CC within a day, not '" + printable(value) + "'");
    holds = *time;
  } else if (word == kKeysWord) {
    // Unlike the seed and time values, this one is not trimmed: leading and trailing spaces are
    // typed keys.
    return keys(value, static_cast<int>(kKeysWord.size()) + 1, holds);
  } else if (version2 && word == kKeyWord) {
    return key(value, holds);
  } else if (version2 && word == "check") {
    return check(value, holds);
  } else if (version2 && word == "game") {
    const std::string_view version = trimmed(value);
    if (version.empty() || version.size() > kLongestVersion) {
      return error("the game line names the version of drovak that wrote the record, not '" + printable(value) + "'");
    }
    if (game_read_) return error("a second game line: a record is written by one game");
    game_read_ = true;
    holds = RecordGame{std::string(version)};
  } else {
    return error("unknown line '" + printable(word) + "': a record line starts with " +
                 (version2 ? "game, seed, time, key, keys or check" : "seed, time or keys"));
  }
  return std::nullopt;
}

// Drops a trailing CR just as line() does, so a bare word in a CR LF text gives the same word.
std::string_view RecordParser::word(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line.substr(0, line.find(' '));
}

RecordParser::Read RecordParser::line(std::string_view line, bool ended, bool last) {
  ++number_;
  // Left in place, the CR of a CR LF ending would be read as one more key on a keys line.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  Read read;
  std::optional<RecordError> fault;
  if (number_ == 1) {
    fault = header(line, last);
  } else if (!trimmed(line).empty() && !line.starts_with('#')) {
    const std::size_t space = line.find(' ');
    fault = word_line(line.substr(0, space),
                      space == std::string_view::npos ? std::string_view{} : line.substr(space + 1), read.holds);
  }
  // A fault is forgiven when no newline ends the line: a final "time 12:30:0" marks a cut, but the
  // same text with its newline is an error. The header is excepted, so a damaged first line is
  // refused either way. An unended line that parses is taken as whole.
  if (fault && !ended && number_ > 1) {
    // A last line without its line end is a record cut short there: all
    // before it still replays.
    read.holds = std::monostate{};
    read.cut = true;
  } else {
    read.error = std::move(fault);
  }
  return read;
}

std::optional<std::uint8_t> parse_seed(std::string_view text) {
  if (!all_digits(text)) return std::nullopt;
  // Leading zeros do not count towards the length: 007 leaves 7. For 000 the search finds nothing,
  // and min turns that into the end of the text, leaving no digits and a seed of 0.
  const std::size_t first = std::min(text.find_first_not_of('0'), text.size());
  const std::string_view significant = text.substr(first);
  // Three digits bound the value at 999, so the sum cannot overflow; 256 to 999 are refused after
  // it.
  if (significant.size() > 3) return std::nullopt;
  int value = 0;
  for (const char c : significant) value = value * 10 + (c - '0');
  if (value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::optional<TimeOfDay> parse_time_of_day(std::string_view text) {
  // The length is tested first, so the indexes that follow and the two_digits positions all lie
  // inside the text.
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return std::nullopt;
  const auto hour = two_digits(text, 0, 23);
  const auto minute = two_digits(text, 3, 59);
  const auto second = two_digits(text, 6, 59);
  const auto hundredths = two_digits(text, 9, 99);
  if (!hour || !minute || !second || !hundredths) return std::nullopt;
  return TimeOfDay{*hour, *minute, *second, *hundredths};
}

std::string time_of_day_text(const TimeOfDay& time) {
  char text[16];
  // The remainders keep each field to two digits, or three characters with a minus sign, so at
  // most 15 characters and the NUL go into the 16 bytes.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time.hour % 100, time.minute % 100, time.second % 100,
                time.hundredths % 100);
  return text;
}

ParsedRecord parse_record(std::string_view text) {
  RecordParser parser;
  GameRecord record;
  std::optional<int> cut_line;
  // The body runs before the test so that an empty text still reaches the parser as one line and
  // gets its error.
  do {
    const std::size_t end = text.find('\n');
    const bool ended = end != std::string_view::npos;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(ended ? end + 1 : text.size());
    // text has already moved past this line, so empty means it is the last. A final newline
    // therefore adds no extra blank line.
    RecordParser::Read read = parser.line(line, ended, text.empty());
    // An error discards what was read before it, whereas a cut keeps the earlier lines and notes
    // where the record stops.
    if (read.error) return ParsedRecord{GameRecord{}, std::move(read.error), std::nullopt};
    if (read.cut) {
      cut_line = parser.line_number();
      break;
    }
    if (const auto* seed = std::get_if<RecordSeed>(&read.holds)) {
      record.seed = seed->value;
    } else if (const auto* time = std::get_if<TimeOfDay>(&read.holds)) {
      record.times.push_back(*time);
    } else if (auto* keys = std::get_if<RecordKeys>(&read.holds)) {
      // Keys and gaps are appended together, so key_gaps_ms[i] belongs to keys[i] even when key
      // and keys lines are mixed.
      record.keys.insert(record.keys.end(), keys->keys.begin(), keys->keys.end());
      record.key_gaps_ms.insert(record.key_gaps_ms.end(), keys->gaps_ms.begin(), keys->gaps_ms.end());
    } else if (const auto* check = std::get_if<ScreenCheck>(&read.holds)) {
      record.checks.push_back(*check);
    } else if (auto* game = std::get_if<RecordGame>(&read.holds)) {
      record.game_version = std::move(game->version);
    }
  } while (!text.empty());
  record.format = parser.format();
  return ParsedRecord{std::move(record), std::nullopt, cut_line};
}

RecordWriter::RecordWriter(RecordOutput& out, std::string_view game_version) : out_(out) {
  out_.write(std::string(kRecordHeader) + "\n" + "game " + std::string(game_version) + "\n");
}

void RecordWriter::seed(std::uint8_t tick_byte) { out_.write("seed " + std::to_string(tick_byte) + "\n"); }

void RecordWriter::time(const TimeOfDay& time) { out_.write("time " + time_of_day_text(time) + "\n"); }

void RecordWriter::key(Key key, std::chrono::milliseconds after_previous) {
  // Brings the gap into the range RecordParser::key accepts: a negative one becomes 0, and one
  // over the limit becomes the limit.
  const auto gap_ms = std::clamp<std::chrono::milliseconds::rep>(after_previous.count(), 0, kLongestKeyGapMs);
  out_.write(std::string(kKeyWord) + " " + std::to_string(gap_ms) + " " + key_notation_text(key) + "\n");
}

// The number is written as given; the caller has to count up from 1 for the record to be read
// back.
void RecordWriter::check(int wait, std::uint32_t hash) {
  out_.write("check " + std::to_string(wait) + " " + screen_check_text(hash) + "\n");
}

}  // namespace drovak
