/*
 * Turns the program's arguments into one GameCommand and composes the text that answers a request
 * for help. The parser goes left to right and returns at the first help or version request or the
 * first argument it refuses; an option's value is consumed in the same pass. Rules between options
 * are checked after the loop, so their order on the line does not matter. Nothing is printed here:
 * a refusal comes back as a GameCommandLineError holding the message.
 */
#include "app/command_line.h"

#include <set>

#include "platform/printable.h"
#include "platform/record/game_record.h"  // parse_seed

namespace drovak {
namespace {

constexpr std::string_view kUsage =
    "usage: drovak [--seed N] [--record FILE [--overwrite]] | drovak --watch FILE | drovak -h|--help | -V|--version";

// The usage on two lines and the keys in two columns, so that the whole help
// fits a 24-line terminal of 80 columns with every directory it may list.
constexpr std::string_view kHelpUsage =
    "usage: drovak [--seed N] [--record FILE [--overwrite]] | drovak --watch FILE\n"
    "       drovak -h|--help | -V|--version\n";

constexpr std::string_view kAbout =
    "Drovak: a lone soldier crosses 25 quadrants of jungle to his base, one command\n"
    "a turn (then Enter): walk run talk gun knife gren flame punch kick status end\n"
    "\n"
    "Keys while typing a line:\n"
    "  Backspace, Del  delete left, at cursor  Ctrl+Left/Right  move one word\n"
    "  Left, Right     move one character      Ctrl+End         delete to the end\n"
    "  Home, End       go to start, to end     Esc              erase the line\n"
    "  Ins             insert mode on or off   Tab              blanks to a tab stop\n"
    "  Enter           end the line            Ctrl+L           redraw the screen\n"
    "  Ctrl+C          quit at once            Ctrl+Z           suspend the game\n"
    "\n"
    "  --seed N       play the game of seed N (0 to 255), not the clock's\n"
    "  --record FILE  write the game down; --overwrite replaces a regular FILE\n"
    "  --watch FILE   watch a record: Space pause, + - speed, Right skip, q stop\n"
    "\n";

GameCommandLineError error(std::string message) { return GameCommandLineError{std::move(message)}; }

}  // namespace

GameCommand parse_game_command_line(std::span<const std::string_view> arguments) {
  PlayOptions options;
  // Views into the caller's arguments, kept to refuse a repeated option and, after the loop, to
  // name the one that clashes with --watch.
  std::set<std::string_view> given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Arguments further left have already been checked: "--seed 5 -h" shows the help, but "--bogus
    // -h" is refused at "--bogus".
    if (argument == "--help" || argument == "-h") return ShowGameHelp{};
    if (argument == "--version" || argument == "-V") return ShowGameVersion{};
    if (argument != "--record" && argument != "--overwrite" && argument != "--seed" &&
        argument != "--watch") {
      // A lone "-" does not count as an option and gets the other message.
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
    // The next argument is taken as the file name whatever it looks like: "--record --overwrite"
    // names a file "--overwrite" and leaves overwrite_record unset.
    if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
      return error(std::string(argument) + " needs a file name; " + std::string(kUsage));
    }
    (argument == "--record" ? options.record_file : options.watch_file) = std::string(arguments[++i]);
  }
  if (options.overwrite_record && !options.record_file) {
    return error("--overwrite goes with --record FILE; " + std::string(kUsage));
  }
  if (options.watch_file) {
    // The record holds the seed, and watching writes nothing.
    for (const std::string_view own : {"--seed", "--record"}) {
      // --overwrite needs no entry in this list: without --record it was refused above, and with
      // it --record is caught.
      if (given.contains(own)) return error("--watch cannot go with " + std::string(own) + "; " + std::string(kUsage));
    }
  }
  return options;
}

std::string game_help(const std::vector<std::filesystem::path>& picture_directories, std::string_view manual) {
  std::string help = std::string(kHelpUsage) + "\n" + std::string(kAbout);
  help += "The pictures DROVAK!.SCR and endvak.scr (any letter case) are looked up in:\n";
  for (const std::filesystem::path& directory : picture_directories) {
    help += "  ";
    // Only a path of exactly "." is put in words; others are tidied as text without consulting the
    // disk, "a/../b" becoming "b".
    help += directory == "." ? std::string("the current directory") : printable_path(directory.lexically_normal().string());
    help += "\n";
  }
  help += "More in " + std::string(manual) + ".\n";
  return help;
}

}  // namespace drovak
