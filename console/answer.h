#pragma once
// The reading of one typed value from an answer line.

#include <optional>
#include <string>
#include <string_view>

namespace drovak {

// The value the line holds, or nothing when more than blanks is left over
// after it (a comma, or text after a closing quote): the line is refused.
std::optional<std::string> parse_answer(std::string_view line);

}  // namespace drovak
