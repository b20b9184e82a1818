#pragma once
// Whether a program's output can reach a terminal without acting on it.

#include <optional>
#include <string>
#include <string_view>

namespace drovak::test {

// The first byte of `text` that a terminal could take for a control: a C0
// control other than those in `allowed`, DEL, a C1 control (raw, or U+0080
// to U+009F in UTF-8) or a byte of malformed UTF-8. Nothing when there is
// none; else where it is and what, for a failure message.
std::optional<std::string> first_control(std::string_view text, std::string_view allowed = "\n");

}  // namespace drovak::test
