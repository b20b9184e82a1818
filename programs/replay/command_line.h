#pragma once
// The replay tool's command line, read into what to run, before anything runs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "platform/command_line/option_reader.h"
#include "platform/record/game_record.h"  // parse_seed, parse_time_of_day
#include "platform/printable.h"

namespace drovak {

// drovak-replay [--seed N] [--time HH:MM:SS.CC] [--data DIR] [--keys FILE]
// drovak-replay --from FILE [--no-check] [--data DIR]
struct ReplayOptions {
  std::uint8_t seed = 0;
  TimeOfDay time{12, 0, 0, 0};
  std::optional<std::string> data_dir;     // nothing: the game's usual picture lookup
  std::string keys_file = "-";             // "-": standard input
  std::optional<std::string> record_file;  // --from: seed, times and keys come from it
  bool check_screens = true;               // --no-check: a record's screen checks are not compared
};

// drovak-replay music TEXT...
struct MusicCommand {
  std::vector<std::string> texts;
};

using Command = std::variant<ReplayOptions, MusicCommand, ShowHelp, ShowVersion, CommandLineError>;

// The arguments after the program name, read from left to right: --help (-h) or
// --version (-V) in the place of an option answers at once.
Command parse_command_line(std::span<const std::string_view> arguments);

// What --help prints: the usage, the options, the key notation in short, and
// how to read the manual page (`manual`: "man drovak-replay").
std::string help_text(std::string_view manual);

}  // namespace drovak
