#include "tools/replay/command_line.h"

#include <algorithm>
#include <array>
#include <set>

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

CommandLineError error(std::string message) { return CommandLineError{std::move(message)}; }

constexpr std::string_view kUsage =
    "usage: drovak-replay [--seed N] [--time HH:MM:SS.CC] [--data DIR] [--keys FILE]"
    " | drovak-replay music TEXT... | drovak-replay --help";

constexpr std::string_view kHelp =
    "usage: drovak-replay [--seed N] [--time HH:MM:SS.CC] [--data DIR] [--keys FILE]\n"
    "       drovak-replay music TEXT...\n"
    "       drovak-replay --help | --version\n"
    "\n"
    "Plays a game of drovak again with the real game code and no terminal, from its\n"
    "seed and the keys typed, and prints what the program did as JSON Lines.\n"
    "\n"
    "  --seed N            the timer tick byte read at start-up, 0 to 255 (default 0)\n"
    "  --time HH:MM:SS.CC  the time of day the clock tells (default 12:00:00.00)\n"
    "  --data DIR          look up the two pictures in DIR only\n"
    "  --keys FILE         the keys to type (default, and -: standard input)\n"
    "  music TEXT...       read music texts, one event each with the notes it queues\n"
    "\n"
    "Keys: a newline is Enter; {Enter} {Bksp} {Del} {Left} {Right} {Home} {End}\n"
    "{CtrlLeft} {CtrlRight} {CtrlEnd} {Esc} {Ins} {Tab} {Up} {Down} are the special\n"
    "keys; {{ is the character {; any other character is its own key.\n"
    "\n"
    "Exit status: 0 played to the end of the game or of the keys, 1 the events\n"
    "could not be written, 2 bad arguments. More in man drovak-replay.\n";

}  // namespace

std::string_view help_text() { return kHelp; }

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

Command parse_command_line(std::span<const std::string_view> arguments) {
  if (!arguments.empty() && arguments.front() == "music") {
    MusicCommand music;
    for (const std::string_view text : arguments.subspan(1)) {
      // No music text starts with "-": this is an option in the wrong place.
      if (text.starts_with('-')) {
        return error("music takes only TEXTs, not options: '" + printable(text) + "'; " + std::string(kUsage));
      }
      music.texts.emplace_back(text);
    }
    if (music.texts.empty()) return error("music needs at least one TEXT; " + std::string(kUsage));
    return music;
  }

  ReplayOptions options;
  std::set<std::string_view> given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    if (option == "--help") return ShowHelp{};
    if (option == "--version") return ShowVersion{};
    constexpr std::array<std::string_view, 4> kOptions{"--seed", "--time", "--data", "--keys"};
    if (std::find(kOptions.begin(), kOptions.end(), option) == kOptions.end()) {
      if (option.starts_with("-") && option != "-") {
        return error("unknown option '" + printable(option) + "'; " + std::string(kUsage));
      }
      return error("unexpected argument '" + printable(option) + "'; " + std::string(kUsage));
    }
    // A second value would silently win over the first: say so instead.
    if (!given.insert(option).second) {
      return error(std::string(option) + " is given twice; " + std::string(kUsage));
    }
    if (i + 1 == arguments.size()) {
      return error(std::string(option) + " needs a value; " + std::string(kUsage));
    }
    const std::string_view value = arguments[++i];
    if (option == "--seed") {
      const auto seed = parse_seed(value);
      if (!seed) return error("--seed must be a whole number from 0 to 255, not '" + printable(value) + "'");
      options.seed = *seed;
    } else if (option == "--time") {
      const auto time = parse_time_of_day(value);
      if (!time) return error("--time must be HH:MM:SS.CC within a day, not '" + printable(value) + "'");
      options.time = *time;
    } else if (option == "--data") {
      if (value.empty()) return error("--data needs a directory");
      options.data_dir = std::string(value);
    } else {
      if (value.empty()) return error("--keys needs a file name or -");
      options.keys_file = std::string(value);
    }
  }
  return options;
}

}  // namespace drovak
