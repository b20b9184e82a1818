/*
 * Skips leading blanks, then takes either a quoted value, whose commas and inner blanks are kept,
 * or a bare one, which may hold no comma and loses its trailing blanks.
 */
#include "console/answer.h"

namespace drovak {

namespace {
bool only_blanks(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }
}  // namespace

std::optional<std::string> parse_answer(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  // A blank line is a valid empty answer, not a refusal.
  if (start == std::string_view::npos) return std::string{};
  std::string_view rest = line.substr(start);

  if (rest.front() == '"') {
    rest.remove_prefix(1);
    const std::size_t close = rest.find('"');
    // An unclosed quote takes the rest of the line, trailing blanks included.
    if (close == std::string_view::npos) return std::string(rest);
    if (!only_blanks(rest.substr(close + 1))) return std::nullopt;
    return std::string(rest.substr(0, close));
  }

  const std::size_t comma = rest.find(',');
  if (comma != std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(0, rest.find_last_not_of(' ') + 1));
}

}  // namespace drovak
