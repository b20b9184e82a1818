#include "tools/replay/command_line.h"

#include <algorithm>
#include <array>
#include <set>

namespace drovak {
namespace {

CommandLineError error(std::string message) { return CommandLineError{std::move(message)}; }

constexpr std::string_view kUsage =
    "usage: drovak-replay [--seed N] [--time HH:MM:SS.CC] [--data DIR] [--keys FILE]"
    " | drovak-replay --from FILE [--no-check] [--data DIR] | drovak-replay music TEXT... | drovak-replay -h|--help";

constexpr std::string_view kHelp =
    "usage: drovak-replay [--seed N] [--time HH:MM:SS.CC] [--data DIR] [--keys FILE]\n"
    "       drovak-replay --from FILE [--no-check] [--data DIR]\n"
    "       drovak-replay music TEXT...\n"
    "       drovak-replay -h|--help | -V|--version\n"
    "\n"
    "Plays a game of drovak again, without a terminal, and prints it as JSON Lines.\n"
    "\n"
    "  --seed N            the timer tick byte read at start-up, 0 to 255 (default 0)\n"
    "  --time HH:MM:SS.CC  the time of day the clock tells (default 12:00:00.00)\n"
    "  --data DIR          look up the two pictures in DIR only\n"
    "  --keys FILE         the keys to type (default, and -: standard input)\n"
    "  --from FILE         a game recorded by drovak --record FILE, stopped at the\n"
    "                      first input whose screen is not the recorded one\n"
    "  --no-check          replay the record without comparing its screens\n"
    "  music TEXT...       read music texts, one event each with the notes it queues\n"
    "\n"
    "Keys: a newline is Enter; {Enter} {Bksp} {Del} {Left} {Right} {Home} {End}\n"
    "{CtrlLeft} {CtrlRight} {CtrlEnd} {Esc} {Ins} {Tab} {Up} {Down} are the special\n"
    "keys; {{ is the character {; any other character is its own key.\n"
    "\n"
    "Exit status: 0 played to the end of the game or the keys, 1 events not written,\n"
    "2 bad arguments or a keys file or record that cannot be read or is malformed,\n"
    "3 a record that no longer replays (one line says at which input).\n";

}  // namespace

std::string help_text(std::string_view manual) {
  return std::string(kHelp) + "More in " + std::string(manual) + ".\n";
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
    if (option == "--help" || option == "-h") return ShowHelp{};
    if (option == "--version" || option == "-V") return ShowVersion{};
    if (option == "--no-check") {
      if (!given.insert(option).second) return error("--no-check is given twice; " + std::string(kUsage));
      options.check_screens = false;
      continue;
    }
    constexpr std::array<std::string_view, 5> kOptions{"--seed", "--time", "--data", "--keys", "--from"};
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
    } else if (option == "--keys") {
      if (value.empty()) return error("--keys needs a file name or -");
      options.keys_file = std::string(value);
    } else {
      if (value.empty()) return error("--from needs a file name");
      options.record_file = std::string(value);
    }
  }
  if (given.contains("--no-check") && !options.record_file) {
    return error("--no-check goes with --from FILE; " + std::string(kUsage));
  }
  if (options.record_file) {
    for (const std::string_view own : {"--seed", "--time", "--keys"}) {
      if (given.contains(own)) {
        return error("--from cannot go with " + std::string(own) + ": the record holds the seed, the times and the keys");
      }
    }
  }
  return options;
}

}  // namespace drovak
