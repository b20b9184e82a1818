#include "app/command_line.h"

#include <set>

#include "platform/printable.h"
#include "platform/record/game_record.h"  // parse_seed

namespace drovak {
namespace {

constexpr std::string_view kUsage =
    "usage: drovak [--seed N] [--record FILE [--overwrite]] | drovak --help | drovak --version";

constexpr std::string_view kAbout =
    "Drovak: a turn-based text fighting game on an 80x25 colour text screen. A lone\n"
    "soldier crosses 25 quadrants of jungle to reach his base. Type a command and\n"
    "press Enter:\n"
    "  walk  run  talk  gun  knife  gren  flame  punch  kick  status  end\n"
    "\n"
    "Keys while typing a line:\n"
    "  Backspace, Del         delete left of the cursor, under the cursor\n"
    "  Left, Right            move one character\n"
    "  Home, End              go to the start, to the end of the line\n"
    "  Ctrl+Left, Ctrl+Right  move one word\n"
    "  Ctrl+End               delete to the end of the line\n"
    "  Esc                    erase the line\n"
    "  Ins                    switch insert mode on or off\n"
    "  Tab                    blanks up to the next multiple of eight\n"
    "  Enter                  end the line\n"
    "  Ctrl+C                 quit at once (Ctrl+Z suspends the game)\n"
    "  Ctrl+L                 redraw the whole screen\n"
    "\n"
    "  --seed N               play the game of seed N (0 to 255), not the clock's\n"
    "  --record FILE          write the game down, to replay (drovak-replay --from)\n"
    "  --overwrite            let --record replace a FILE that exists\n"
    "\n";

GameCommandLineError error(std::string message) { return GameCommandLineError{std::move(message)}; }

}  // namespace

GameCommand parse_game_command_line(std::span<const std::string_view> arguments) {
  PlayOptions options;
  std::set<std::string_view> given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help") return ShowGameHelp{};
    if (argument == "--version") return ShowGameVersion{};
    if (argument != "--record" && argument != "--overwrite" && argument != "--seed") {
      if (argument.starts_with('-') && argument != "-") {
        return error("unknown option '" + printable(argument) + "'; " + std::string(kUsage));
      }
      return error("unexpected argument '" + printable(argument) + "'; " + std::string(kUsage));
    }
    if (!given.insert(argument).second) {
      return error(std::string(argument) + " is given twice; " + std::string(kUsage));
    }
    if (argument == "--overwrite") {
      options.overwrite_record = true;
      continue;
    }
    if (argument == "--seed") {
      if (i + 1 == arguments.size()) return error("--seed needs a number from 0 to 255; " + std::string(kUsage));
      const std::string_view value = arguments[++i];
      options.seed = parse_seed(value);
      if (!options.seed) return error("--seed must be a whole number from 0 to 255, not '" + printable(value) + "'");
      continue;
    }
    if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
      return error(std::string(argument) + " needs a file name; " + std::string(kUsage));
    }
    options.record_file = std::string(arguments[++i]);
  }
  if (options.overwrite_record && !options.record_file) {
    return error("--overwrite goes with --record FILE; " + std::string(kUsage));
  }
  return options;
}

std::string game_help(const std::vector<std::filesystem::path>& picture_directories) {
  std::string help = std::string(kUsage) + "\n\n" + std::string(kAbout);
  help += "The pictures DROVAK!.SCR and endvak.scr (their names in any letter case)\n"
          "are looked up in these directories, in this order:\n";
  for (const std::filesystem::path& directory : picture_directories) {
    help += "  ";
    help += directory == "." ? std::string("the current directory")
                             : directory.lexically_normal().string();
    help += "\n";
  }
  help += "\nMore in man drovak.\n";
  return help;
}

}  // namespace drovak
