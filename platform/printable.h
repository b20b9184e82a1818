#pragma once
// A text from outside (an argument, a file or directory name, a line of a
// file, an environment variable) as it can stand in a one-line message on a
// terminal: nothing in it can move the cursor, start an escape sequence or
// be taken for the message's own end.

#include <cstddef>
#include <string>
#include <string_view>

namespace drovak {

// Well-formed UTF-8 characters are kept as they are, except the controls:
// C0 and DEL become \xHH, C1 (U+0080 to U+009F) becomes \u00HH, a byte that
// is not part of well-formed UTF-8 (a raw 0x9B among them) becomes \xHH, and
// the backslash itself is doubled, so that every escape reads one way. The
// text is cut after `longest` bytes, never inside a character, with "...".
std::string printable(std::string_view text, std::size_t longest = 40);

// A file or directory name, shown whole unless it is absurdly long.
std::string printable_path(std::string_view path);

}  // namespace drovak
