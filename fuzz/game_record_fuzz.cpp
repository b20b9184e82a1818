// A game record (drovak-replay --from FILE) under any bytes: a malformed one
// is refused with a line and a one-line reason and gives nothing; a
// well-formed one, written again as the game writes records, reads back as
// the same seed, times and keys.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "platform/record/game_record.h"

namespace {

using namespace drovak;

class TextOutput final : public RecordOutput {
 public:
  void write(std::string_view piece) override { text += piece; }
  std::string text;
};

bool one_printable_line(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return !text.empty();
}

bool same_times(const std::vector<TimeOfDay>& a, const std::vector<TimeOfDay>& b) {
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

  TextOutput out;
  RecordWriter writer(out);
  if (parsed.record.seed) writer.seed(*parsed.record.seed);
  for (const TimeOfDay& time : parsed.record.times) writer.time(time);
  for (const Key& key : parsed.record.keys) writer.key(key);
  writer.finish();
  const ParsedRecord again = parse_record(out.text);
  fuzz::check(!again.error, "a record as the game writes it is refused");
  fuzz::check(again.record.seed == parsed.record.seed, "the seed written back reads differently");
  fuzz::check(same_times(again.record.times, parsed.record.times), "the times written back read differently");
  fuzz::check(again.record.keys == parsed.record.keys, "the keys written back read differently");
  return 0;
}
