/*
 * Reads the arguments into a single Command value and runs nothing itself. A leading "music" has
 * its own small reader; all other lines go through a table of option rules whose callbacks fill
 * one ReplayOptions. Rules about which options go together are checked only after the whole line
 * has been read, so the order in which options are given does not matter to them.
 */
#include "programs/replay/command_line.h"

#include <functional>
#include <utility>

namespace drovak {
namespace {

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

// drovak-replay music TEXT...: no music text starts with "-", so one that
// does is an option in the wrong place, unless it comes after "--".
Command parse_music(std::span<const std::string_view> texts) {
  // Only the first "--" is dropped: "music -- -x --" gives the texts "-x" and "--". An empty
  // argument is kept as a text, and "music --help" is refused rather than answered, since the
  // option rules are not consulted here.
  MusicCommand music;
  bool options_ended = false;
  for (const std::string_view text : texts) {
    if (text == "--" && !options_ended) {
      options_ended = true;
      continue;
    }
    if (text.starts_with('-') && !options_ended) {
      return usage_error("music takes only TEXTs, not options: '" + printable(text) + "'");
    }
    music.texts.emplace_back(text);
  }
  if (music.texts.empty()) return usage_error("music needs at least one TEXT");
  return music;
}

// A value that must not be empty, said in `empty` when it is.
OptionRule non_empty(std::string_view name, std::string_view empty, std::function<void(std::string_view)> take) {
  // The callback holds `empty` as a view, so that text must outlive the rule; the callers below
  // pass literals. `take` runs only for a value that is not empty, so a refused value leaves the
  // option untouched.
  return {name, "a value", [empty, take = std::move(take)](std::string_view value) -> Refusal {
            if (value.empty()) return std::string(empty);
            take(value);
            return std::nullopt;
          }};
}

}  // namespace

// With "man drovak-replay" the last line reads "More in man drovak-replay."
std::string help_text(std::string_view manual) { return std::string(kHelp) + "More in " + std::string(manual) + ".\n"; }

Command parse_command_line(std::span<const std::string_view> arguments) {
  // Only the first argument can choose music; further along, the word is left to the option
  // reader.
  if (!arguments.empty() && arguments.front() == "music") return parse_music(arguments.subspan(1));

  ReplayOptions options;
  // The callbacks hold `options` by reference, so the rules must not be used after this function
  // returns. Each one returns the message of a refusal, or nothing once it has stored the value.
  const OptionRule rules[] = {
      {"--seed", "a value",
       [&options](std::string_view value) -> Refusal {
         const auto seed = parse_seed(value);
         // This tests whether a seed was read, not its value, so a seed of 0 is accepted.
         if (!seed) return "--seed must be a whole number from 0 to 255, not '" + printable(value) + "'";
         options.seed = *seed;
         return std::nullopt;
       }},
      {"--time", "a value",
       [&options](std::string_view value) -> Refusal {
         const auto time = parse_time_of_day(value);
         if (!time) return "--time must be HH:MM:SS.CC within a day, not '" + printable(value) + "'";
         options.time = *time;
         return std::nullopt;
       }},
      non_empty("--data", "--data needs a directory", [&options](std::string_view dir) { options.data_dir = dir; }),
      non_empty("--keys", "--keys needs a file name or -",
                [&options](std::string_view file) { options.keys_file = file; }),
      non_empty("--from", "--from needs a file name",
                [&options](std::string_view file) { options.record_file = file; }),
      {"--no-check",
       {},
       [&options](std::string_view) -> Refusal {
         options.check_screens = false;
         return std::nullopt;
       }},
  };
  GivenOptions given;
  // An answer here already settles the command: help, version or an error. It has to come before
  // the checks on pairs, or "--no-check --help" would complain about --from instead of showing the
  // help.
  if (auto answer = read_options(arguments, rules, given)) return as_command<Command>(std::move(*answer));
  if (given.has("--no-check") && !options.record_file) return usage_error("--no-check goes with --from FILE");
  if (options.record_file) {
    // The record holds them all.
    constexpr std::pair<std::string_view, std::string_view> kHeld[] = {
        {"--seed", "the seed"}, {"--time", "the times of day"}, {"--keys", "the keys"}};
    // This asks which options were given, not what they hold: "--seed 0" equals the default and
    // still conflicts with --from. If several conflict, the first in the table is named, so --seed
    // comes before --time whatever their order on the line. --data is not listed, because a record
    // may be replayed with it.
    for (const auto& [own, held] : kHeld) {
      if (given.has(own)) {
        return CommandLineError{"--from cannot go with " + std::string(own) + ": the record holds " +
                                std::string(held)};
      }
    }
  }
  // The options own copies of their strings, so they stay valid after the argument views are gone.
  return options;
}

}  // namespace drovak
