#pragma once
// The editable form of the screen font (data/font/cp437-8x16.txt): for each of
// the 256 codes a line "glyph XX name" and 16 rows of 8 pixels, '#' lit and
// '.' dark. Lines starting with "# " (or a lone "#") and empty lines between
// glyphs are comments.

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen_font.h"

namespace drovak {

struct ParsedFont {
  std::optional<ScreenFont> font;  // set when every code has exactly one well-formed glyph
  std::string error;               // otherwise: the line and why
};

ParsedFont parse_font(std::string_view text);

// The font as a C++ source defining drovak::kScreenFont.
std::string font_cpp_source(const ScreenFont& font);

}  // namespace drovak
