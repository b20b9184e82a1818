/*
 * Converts single characters between code points and UTF-8: append encodes onto the end of a
 * string, and decode_front strictly reads the first character along with its byte length, so a
 * caller can step past it.
 */
#include "platform/utf8.h"

#include <cstdint>

namespace drovak::utf8 {

void append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+2500 becomes E2 94 80: the top four bits, then two groups of six.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<Decoded> decode_front(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // Plain char may be signed; without the cast, bytes from 0x80 up would compare as negative and
  // pass for ASCII.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return Decoded{lead, 1};

  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;  // rejects overlong forms
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    // A continuation byte or 0xF8 and above cannot start a character.
    return std::nullopt;
  }
  // A cut-off sequence gives the same empty result as a malformed one.
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  // C0 80 decodes to 0, below 0x80, so it is refused.
  if (value < smallest || value > 0x10FFFF || surrogate) return std::nullopt;
  return Decoded{value, length};
}

}  // namespace drovak::utf8
