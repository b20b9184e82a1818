/*
 * Turns the arguments into a GameCommand and builds the --help text. Each option is a rule whose
 * handler writes straight into one local PlayOptions, and read_options works through the arguments
 * with those rules. An answer from it ends the parse; otherwise the checks on combinations follow,
 * once everything is read, so they hold in whatever order the options were typed.
 */
#include "programs/drovak/command_line.h"

#include "platform/printable.h"
#include "platform/record/game_record.h"  // parse_seed

namespace drovak {
namespace {

// The usage on two lines and the keys in two columns, so that the whole help
// fits a 24-line terminal of 80 columns with every directory it may list.
constexpr std::string_view kHelpUsage =
    "usage: drovak [--seed N] [--record FILE [--overwrite]] | drovak --watch FILE\n"
    "       drovak -h|--help | -V|--version\n";

// Fifteen lines, the last one blank. With two of usage, a blank one, the pictures heading and the
// manual line the help takes 20, which leaves room for four directories within 24.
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

// A file name, refused empty as if it were missing.
OptionRule file_option(std::string_view name, std::optional<std::string>& file) {
  // The rule keeps a reference to `file` and a view of `name`, so both the optional and the name's
  // characters must outlive it; the callers pass literals.
  return {name, "a file name", [name, &file](std::string_view value) -> Refusal {
            if (value.empty()) return usage_error(std::string(name) + " needs a file name").message;
            file = std::string(value);
            return std::nullopt;
          }};
}

}  // namespace

GameCommand parse_game_command_line(std::span<const std::string_view> arguments) {
  PlayOptions options;
  // The handlers write through references into `options`, which must therefore be declared first
  // and stay in place until read_options returns.
  const OptionRule rules[] = {
      {"--seed", "a number from 0 to 255",
       [&options](std::string_view value) -> Refusal {
         // An empty result means the value was refused. A seed that was never given leaves the
         // optional empty too, which is not the same as seed 0.
         options.seed = parse_seed(value);
         if (!options.seed) return "--seed must be a whole number from 0 to 255, not '" + printable(value) + "'";
         return std::nullopt;
       }},
      file_option("--record", options.record_file),
      {"--overwrite",
       {},
       [&options](std::string_view) -> Refusal {
         options.overwrite_record = true;
         return std::nullopt;
       }},
      file_option("--watch", options.watch_file),
  };
  GivenOptions given;
  if (auto answer = read_options(arguments, rules, given)) return as_command<GameCommand>(std::move(*answer));
  if (options.overwrite_record && !options.record_file) return usage_error("--overwrite goes with --record FILE");
  if (options.watch_file) {
    // The record holds the seed, and watching writes nothing.
    for (const std::string_view own : {"--seed", "--record"}) {
      // --overwrite needs no entry in this list: without --record it was refused just above, and
      // with it the command is caught here by --record.
      if (given.has(own)) return usage_error("--watch cannot go with " + std::string(own));
    }
  }
  return options;
}

std::string game_help(const std::vector<std::filesystem::path>& picture_directories, std::string_view manual) {
  std::string help = std::string(kHelpUsage) + "\n" + std::string(kAbout);
  help += "The pictures DROVAK!.SCR and endvak.scr (any letter case) are looked up in:\n";
  for (const std::filesystem::path& directory : picture_directories) {
    help += "  ";
    // Tidied as text only, without asking the disk: "a/./b" is listed as "a/b", and a relative
    // directory stays relative.
    help +=
        directory == "." ? std::string("the current directory") : printable_path(directory.lexically_normal().string());
    help += "\n";
  }
  help += "More in " + std::string(manual) + ".\n";
  return help;
}

}  // namespace drovak
