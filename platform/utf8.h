#pragma once
// UTF-8 both ways, for the texts the game reads and writes outside a terminal:
// key files, picture layers, the replay's screens.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace drovak::utf8 {

// Appends c encoded as UTF-8: one to four bytes. c is a Unicode scalar value
// (at most U+10FFFF and not a surrogate).
void append(std::string& out, char32_t c);

// A character read from the front of a text, and how many bytes it took.
struct Decoded {
  char32_t character;
  std::size_t length;
};

// The character at the front of text, or nothing when the bytes there are not
// well-formed UTF-8: an empty text, a stray continuation byte, a sequence cut
// short, an overlong form, a surrogate or a value past U+10FFFF.
std::optional<Decoded> decode_front(std::string_view text);

}  // namespace drovak::utf8
