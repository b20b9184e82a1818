#pragma once
// The game's command line, read into what to do before the terminal is taken
// over: play, or answer --help or --version, or refuse in one line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/command_line/option_reader.h"

namespace drovak {

// drovak [--seed N] [--record FILE [--overwrite]]: play.
// drovak --watch FILE: watch a recorded game.
struct PlayOptions {
  std::optional<std::uint8_t> seed;        // nothing: the clock's, as the game always did
  std::optional<std::string> record_file;  // where to write what the game reads
  bool overwrite_record = false;           // the player says an existing file may go
  std::optional<std::string> watch_file;   // a record to watch instead of playing
};

using GameCommand = std::variant<PlayOptions, ShowHelp, ShowVersion, CommandLineError>;

// The arguments after the program name, read from left to right: --help (-h)
// or --version (-V) answers at once where it stands.
GameCommand parse_game_command_line(std::span<const std::string_view> arguments);

// What --help prints, in at most 24 lines: what the game is, its commands
// and keys, the directories searched for its pictures, in the order they are
// searched, and how to read the manual page (`manual`: "man drovak").
std::string game_help(const std::vector<std::filesystem::path>& picture_directories, std::string_view manual);

}  // namespace drovak
