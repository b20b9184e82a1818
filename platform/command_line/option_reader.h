#pragma once
// One reader for the command lines of both programs: the arguments read from
// left to right against the options a program names, with the same answers
// and the same refusals in each.
//
//   --help (-h), --version (-V)  answered at once where an option may stand
//   --                           ends the options; what follows is an argument
//   -x, --x not named            an unknown option
//   anything else                an unexpected argument ("-" among them)
//   an option given twice        refused: the second value would win unseen
//
// A value is taken as it stands, "--help" and "--" included.

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace drovak {

// What is wrong with the command line, as the one line the program reports
// after its name.
struct CommandLineError {
  std::string message;
};

struct ShowHelp {};
struct ShowVersion {};

// A value refused by its option: the line that says why.
using Refusal = std::optional<std::string>;

struct OptionRule {
  std::string_view name;  // "--seed"
  // What the option's value is, for "--seed needs a value"; empty: the
  // option takes no value.
  std::string_view needs;
  // Takes the value ("" for an option without one), or says why not.
  std::function<Refusal(std::string_view value)> take;
};

// Every option given, once each.
struct GivenOptions {
  std::set<std::string_view> names;
  bool has(std::string_view name) const { return names.contains(name); }
};

// What a program answers instead of running.
using Answer = std::variant<ShowHelp, ShowVersion, CommandLineError>;

// Takes each option as the rules say, into `given`; nothing when every
// argument was taken, else the answer.
std::optional<Answer> read_options(std::span<const std::string_view> arguments, std::span<const OptionRule> rules,
                                   GivenOptions& given);

// The answer as one of a program's commands.
template <typename Command>
Command as_command(Answer answer) {
  return std::visit([](auto&& alternative) -> Command { return std::move(alternative); }, std::move(answer));
}

// A refusal of how the command line is put together, pointing to the usage
// that --help prints (the usage itself is too wide for the one line).
CommandLineError usage_error(std::string message);

}  // namespace drovak
