/*
 * Copies at most `longest` bytes, masking control bytes; the unsigned cast lets UTF-8 bytes from
 * 0x80 up through.
 */
#include "platform/printable.h"

namespace drovak {

std::string printable(std::string_view text, std::size_t longest) {
  std::string out;
  for (const char c : text.substr(0, longest)) {
    out += (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) ? c : '?';
  }
  if (text.size() > longest) out += "...";
  return out;
}

}  // namespace drovak
