#pragma once
// A text from outside (an argument, a file name, a line of a file) as it can
// stand in a one-line message.

#include <cstddef>
#include <string>
#include <string_view>

namespace drovak {

// Control characters shown as "?", cut short after `longest` bytes with "...".
std::string printable(std::string_view text, std::size_t longest = 40);

}  // namespace drovak
