/*
 * Walks the arguments once and runs each matching rule's callback on the spot, so when a later
 * argument brings a refusal or a request for help, the options before it have already taken
 * effect. The first answer found ends the walk.
 */
#include "platform/command_line/option_reader.h"

#include <algorithm>

#include "platform/printable.h"

namespace drovak {

CommandLineError usage_error(std::string message) { return CommandLineError{std::move(message) + "; see --help"}; }

std::optional<Answer> read_options(std::span<const std::string_view> arguments, std::span<const OptionRule> rules,
                                   GivenOptions& given) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") return ShowHelp{};
    if (argument == "--version" || argument == "-V") return ShowVersion{};
    // After "--" every argument is one, and this program takes none.
    if (argument == "--") {
      // A closing "--" with nothing behind it is accepted and counts as success.
      if (i + 1 == arguments.size()) break;
      return usage_error("unexpected argument '" + printable(arguments[i + 1]) + "'");
    }
    const auto rule =
        std::find_if(rules.begin(), rules.end(), [argument](const OptionRule& r) { return r.name == argument; });
    if (rule == rules.end()) {
      if (argument.starts_with('-') && argument != "-") {
        return usage_error("unknown option '" + printable(argument) + "'");
      }
      return usage_error("unexpected argument '" + printable(argument) + "'");
    }
    // Stores the rule's own name, not the argument, so the text behind the rules' names must
    // outlive `given`. A name already in `given` at the call counts as a repeat.
    if (!given.names.insert(rule->name).second) return usage_error(std::string(argument) + " is given twice");
    std::string_view value;
    if (!rule->needs.empty()) {
      if (i + 1 == arguments.size()) {
        return usage_error(std::string(argument) + " needs " + std::string(rule->needs));
      }
      // Steps past the value so the loop does not read it as an option: for "--seed 7", i goes
      // from 0 to 1 here and the loop ends at 2.
      value = arguments[++i];
    }
    if (Refusal refused = rule->take(value)) return CommandLineError{std::move(*refused)};
  }
  return std::nullopt;
}

}  // namespace drovak
