/*
 * Walks the text one decoded character at a time, copying it or writing an escape in its place,
 * and stops at the first character that would pass the limit.
 */
#include "platform/printable.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/utf8.h"

namespace drovak {
namespace {

void append_escape(std::string& out, const char* format, unsigned value) {
  char escape[8];
  std::snprintf(escape, sizeof escape, format, value);
  out += escape;
}

}  // namespace

std::string printable(std::string_view text, std::size_t longest) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::optional<utf8::Decoded> decoded = utf8::decode_front(text.substr(at));
    const std::size_t length = decoded ? decoded->length : 1;
    // The limit counts bytes of the source, not of the result: 40 backslashes pass whole and come
    // out as 80.
    if (at + length > longest) break;
    const auto byte = static_cast<std::uint8_t>(text[at]);
    if (!decoded) {
      append_escape(out, "\\x%02x", byte);
    } else if (decoded->character < 0x20 || decoded->character == 0x7F) {
      append_escape(out, "\\x%02x", static_cast<unsigned>(decoded->character));
    } else if (decoded->character >= 0x80 && decoded->character <= 0x9F) {
      append_escape(out, "\\u%04x", static_cast<unsigned>(decoded->character));
    } else if (decoded->character == '\\') {
      out += "\\\\";
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  if (at < text.size()) out += "...";
  return out;
}

std::string printable_path(std::string_view path) { return printable(path, 400); }

}  // namespace drovak
