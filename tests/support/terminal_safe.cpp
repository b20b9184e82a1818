/*
 * Scans program output for tests, character by character for controls and line by line for layout;
 * the lines are views into the caller's text, which must outlive them.
 */
#include "tests/support/terminal_safe.h"

#include <cstdio>

#include "platform/utf8.h"

namespace drovak::test {

std::optional<std::string> first_control(std::string_view text, std::string_view allowed) {
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = utf8::decode_front(text.substr(at));
    // Judging the decoded character keeps continuation bytes from passing for C1 controls: C2 9B
    // is U+009B and reported, C3 9B is U+00DB and passes.
    const bool control =
        !decoded ||
        (decoded->character < 0x20 && allowed.find(static_cast<char>(decoded->character)) == std::string_view::npos) ||
        (decoded->character >= 0x7F && decoded->character <= 0x9F);
    if (control) {
      char shown[64];
      std::snprintf(shown, sizeof shown, "byte 0x%02x at %zu%s", static_cast<unsigned char>(text[at]), at,
                    decoded ? "" : " (not UTF-8)");
      return std::string(shown);
    }
    at += decoded->length;
  }
  return std::nullopt;
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    // Without a line end the rest is taken whole, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace drovak::test
