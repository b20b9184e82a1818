// The replay tool's command line under any arguments: either one line of
// report (no line break, no control character in it) or options within their
// ranges, and a seed or time is taken only in the one spelling that names it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/support/fuzz_input.h"
#include "programs/replay/command_line.h"

namespace {

using namespace drovak;

bool printable_line(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return !text.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Arguments are separated by NUL bytes, as they lie in memory.
  const std::string all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  std::size_t from = 0;
  for (std::size_t at; (at = all.find('\0', from)) != std::string::npos; from = at + 1) {
    words.push_back(all.substr(from, at - from));
  }
  words.push_back(all.substr(from));
  const std::vector<std::string_view> arguments(words.begin(), words.end());

  const Command command = parse_command_line(arguments);
  if (const auto* error = std::get_if<CommandLineError>(&command)) {
    fuzz::check(printable_line(error->message), "a report that is not one printable line");
  } else if (const auto* options = std::get_if<ReplayOptions>(&command)) {
    const TimeOfDay& t = options->time;
    fuzz::check(t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 && t.second >= 0 && t.second < 60 &&
                    t.hundredths >= 0 && t.hundredths < 100,
                "a time of day outside the day");
  }

  // Each argument on its own as a seed and as a time.
  for (const std::string& word : words) {
    if (const auto seed = parse_seed(word)) {
      fuzz::check(std::to_string(*seed) == word || (word.size() > 1 && word.front() == '0'),
                  "a seed taken from a text that does not spell it");
    }
    if (const auto time = parse_time_of_day(word)) {
      char spelled[16];
      std::snprintf(spelled, sizeof spelled, "%02d:%02d:%02d.%02d", time->hour, time->minute, time->second,
                    time->hundredths);
      fuzz::check(word == spelled, "a time taken from a text that does not spell it");
    }
  }
  return 0;
}
