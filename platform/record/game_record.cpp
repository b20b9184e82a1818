#include "platform/record/game_record.h"

#include <algorithm>
#include <cstdio>

#include "platform/headless/key_notation.h"
#include "platform/printable.h"

namespace drovak {
namespace {

bool all_digits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Two digits at text[at], at most `largest`.
std::optional<int> two_digits(std::string_view text, std::size_t at, int largest) {
  const std::string_view digits = text.substr(at, 2);
  if (digits.size() != 2 || !all_digits(digits)) return std::nullopt;
  const int value = (digits[0] - '0') * 10 + (digits[1] - '0');
  if (value > largest) return std::nullopt;
  return value;
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

constexpr std::string_view kKeysWord = "keys";

}  // namespace

std::optional<std::uint8_t> parse_seed(std::string_view text) {
  if (!all_digits(text)) return std::nullopt;
  const std::size_t first = std::min(text.find_first_not_of('0'), text.size());
  const std::string_view significant = text.substr(first);
  if (significant.size() > 3) return std::nullopt;
  int value = 0;
  for (const char c : significant) value = value * 10 + (c - '0');
  if (value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

std::optional<TimeOfDay> parse_time_of_day(std::string_view text) {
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
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", time.hour % 100, time.minute % 100,
                time.second % 100, time.hundredths % 100);
  return text;
}

std::optional<std::string> record_header_problem(std::string_view line) {
  if (line == kRecordHeader) return std::nullopt;
  constexpr std::string_view kFormat = "drovak record ";
  if (line.starts_with(kFormat)) {
    return "a record of version '" + printable(line.substr(kFormat.size())) + "': this drovak-replay reads version 1";
  }
  return "not a drovak record: the first line is not '" + std::string(kRecordHeader) + "'";
}

RecordLine read_record_line(std::string_view line) {
  RecordLine read;
  const auto fail = [&](std::string message, int column = 0) {
    read = RecordLine{};
    read.error = RecordError{0, column, std::move(message)};
    return read;
  };
  if (trimmed(line).empty() || line.starts_with('#')) return read;

  const std::size_t space = line.find(' ');
  const std::string_view word = line.substr(0, space);
  const std::string_view value = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
  if (word == "seed") {
    read.seed = parse_seed(trimmed(value));
    if (!read.seed) return fail("the seed must be a whole number from 0 to 255, not '" + printable(value) + "'");
  } else if (word == "time") {
    read.time = parse_time_of_day(trimmed(value));
    if (!read.time) return fail("the time must be HH:MM:SS.CC within a day, not '" + printable(value) + "'");
  } else if (word == kKeysWord) {
    ParsedKeys keys = parse_key_notation(value);
    if (keys.error) return fail(keys.error->message, static_cast<int>(kKeysWord.size()) + 1 + keys.error->column);
    read.keys = std::move(keys.keys);
  } else {
    return fail("unknown line '" + printable(word) + "': a record line starts with seed, time or keys");
  }
  return read;
}

ParsedRecord parse_record(std::string_view text) {
  ParsedRecord result;
  int number = 0;
  const auto fail = [&](std::string message, int column = 0) {
    result.record = GameRecord{};
    result.error = RecordError{number, column, std::move(message)};
    return result;
  };

  bool header_seen = false;
  while (!text.empty() || number == 0) {
    ++number;
    const std::size_t end = text.find('\n');
    const bool line_ended = end != std::string_view::npos;
    std::string_view line = text.substr(0, end);
    text.remove_prefix(line_ended ? end + 1 : text.size());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (!header_seen) {
      if (line.empty() && text.empty()) return fail("an empty file, not a drovak record");
      if (auto problem = record_header_problem(line)) return fail(std::move(*problem));
      header_seen = true;
      continue;
    }
    RecordLine read = read_record_line(line);
    if (!read.error && read.seed && result.record.seed) {
      read.error = RecordError{0, 0, "a second seed line: a game reads its seed once"};
    }
    if (read.error) {
      // A last line without its line end is a record cut short there (a full
      // disk, a kill while it was written): all before it still replays.
      if (!line_ended) {
        result.cut_line = number;
        return result;
      }
      return fail(std::move(read.error->message), read.error->column);
    }
    if (read.seed) result.record.seed = read.seed;
    if (read.time) result.record.times.push_back(*read.time);
    result.record.keys.insert(result.record.keys.end(), read.keys.begin(), read.keys.end());
  }
  return result;
}

RecordWriter::RecordWriter(RecordOutput& out) : out_(out) {
  out_.write(std::string(kRecordHeader) + "\n");
}

void RecordWriter::end_keys_line() {
  if (!in_keys_line_) return;
  out_.write("\n");
  in_keys_line_ = false;
}

void RecordWriter::seed(std::uint8_t tick_byte) {
  end_keys_line();
  out_.write("seed " + std::to_string(tick_byte) + "\n");
}

void RecordWriter::time(const TimeOfDay& time) {
  end_keys_line();
  out_.write("time " + time_of_day_text(time) + "\n");
}

void RecordWriter::key(Key key) {
  std::string text = in_keys_line_ ? std::string() : std::string(kKeysWord) + " ";
  text += key_notation_text(key);
  in_keys_line_ = true;
  // A typed line, Enter included, is one line of the record.
  if (key.name == KeyName::Enter) {
    text += "\n";
    in_keys_line_ = false;
  }
  out_.write(text);
}

void RecordWriter::finish() { end_keys_line(); }

}  // namespace drovak
