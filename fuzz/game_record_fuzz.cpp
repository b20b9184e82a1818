// A game record (drovak-replay --from FILE, drovak --watch FILE), of either
// version, under any bytes: a malformed one is refused with a line and a
// one-line reason and gives nothing; a well-formed one, written again as the
// game writes records, reads back as the same seed, times, keys and their
// times, game version and screen checks.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "platform/record/game_record.h"

namespace {

using namespace drovak;

// Refuses an empty text and control bytes, line breaks and tabs included. The cast keeps bytes
// from 0x80 up from counting as negative where char is signed, so they pass.
bool one_printable_line(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return !text.empty();
}

bool same_times(const std::vector<TimeOfDay>& a, const std::vector<TimeOfDay>& b) {
  // Checked first, so that b[i] below stays in range.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].hour != b[i].hour || a[i].minute != b[i].minute || a[i].second != b[i].second ||
        a[i].hundredths != b[i].hundredths) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedRecord parsed = parse_record(text);
  if (parsed.error) {
    fuzz::check(parsed.record.keys.empty() && parsed.record.times.empty() && !parsed.record.seed,
                "a malformed record still gave something");
    fuzz::check(parsed.error->line >= 1 && parsed.error->column >= 0, "an error without a place");
    fuzz::check(one_printable_line(parsed.error->message), "a reason that is not one printable line");
    return 0;
  }
  fuzz::check(parsed.record.keys.size() <= size, "more keys than bytes");
  // A cut can only be the last line, without its line end, after the first.
  fuzz::check(!parsed.cut_line || (*parsed.cut_line >= 2 && !text.ends_with('\n')), "a cut that is not at the end");

  const GameRecord& record = parsed.record;
  fuzz::check(record.format == 1 || record.format == 2, "a record of a version that is not read");
  fuzz::check(record.key_gaps_ms.size() == record.keys.size(), "keys without their times");
  for (std::size_t i = 0; i < record.checks.size(); ++i) {
    fuzz::check(record.checks[i].wait == static_cast<int>(i) + 1, "the checks are not of waits 1, 2, 3...");
  }
  fuzz::check(record.format == 2 || (record.checks.empty() && !record.game_version),
              "a version 1 record with what only version 2 holds");

  RecordText out;
  RecordWriter writer(out, record.game_version.value_or("unknown"));
  if (record.seed) writer.seed(*record.seed);
  for (const TimeOfDay& time : record.times) writer.time(time);
  for (std::size_t i = 0; i < record.keys.size(); ++i) {
    writer.key(record.keys[i], std::chrono::milliseconds(record.key_gaps_ms[i]));
  }
  for (const ScreenCheck& check : record.checks) writer.check(check.wait, check.hash);
  const ParsedRecord again = parse_record(out.text());
  fuzz::check(!again.error, "a record as the game writes it is refused");
  fuzz::check(again.record.seed == parsed.record.seed, "the seed written back reads differently");
  fuzz::check(same_times(again.record.times, parsed.record.times), "the times written back read differently");
  fuzz::check(again.record.keys == parsed.record.keys, "the keys written back read differently");
  fuzz::check(again.record.key_gaps_ms == record.key_gaps_ms, "the keys' times written back read differently");
  fuzz::check(again.record.game_version == record.game_version.value_or("unknown"),
              "the game's version written back reads differently");
  fuzz::check(again.record.checks.size() == record.checks.size(), "the checks written back read differently");
  for (std::size_t i = 0; i < record.checks.size(); ++i) {
    fuzz::check(again.record.checks[i].hash == record.checks[i].hash, "a check written back reads differently");
  }
  return 0;
}
