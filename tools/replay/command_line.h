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
#include "platform/printable.h"

namespace drovak {

// drovak-replay [--seed N] [--time HH:MM:SS.CC] [--data DIR] [--keys FILE]
struct ReplayOptions {
  std::uint8_t seed = 0;
  TimeOfDay time{12, 0, 0, 0};
  std::optional<std::string> data_dir;  // nothing: the game's usual picture lookup
  std::string keys_file = "-";          // "-": standard input
};

// drovak-replay music TEXT...
struct MusicCommand {
  std::vector<std::string> texts;
};

// What is wrong with the command line, as the one line the tool reports.
struct CommandLineError {
  std::string message;
};

// drovak-replay --help, drovak-replay --version
struct ShowHelp {};
struct ShowVersion {};

using Command = std::variant<ReplayOptions, MusicCommand, ShowHelp, ShowVersion, CommandLineError>;

// The arguments after the program name, read from left to right: --help or
// --version in the place of an option answers at once.
Command parse_command_line(std::span<const std::string_view> arguments);

// What --help prints: the usage, the options, the key notation in short.
std::string_view help_text();

// A whole number 0..255 in decimal digits only.
std::optional<std::uint8_t> parse_seed(std::string_view text);

// HH:MM:SS.CC, two digits each, within a day.
std::optional<TimeOfDay> parse_time_of_day(std::string_view text);

}  // namespace drovak
