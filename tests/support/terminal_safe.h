#pragma once
// Whether a program's output can reach a terminal without acting on it,
// and how it stands there.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drovak::test {

// The first byte of `text` that a terminal could take for a control: a C0
// control other than those in `allowed`, DEL, a C1 control (raw, or U+0080
// to U+009F in UTF-8) or a byte of malformed UTF-8. Nothing when there is
// none; else where it is and what, for a failure message.
std::optional<std::string> first_control(std::string_view text, std::string_view allowed = "\n");

// The lines of a text that ends with a line end, without their ends; a text
// whose last line has no end gives that line too.
std::vector<std::string_view> lines_of(std::string_view text);

}  // namespace drovak::test
