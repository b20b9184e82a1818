#pragma once
// The PC character set (code page 437) and its Unicode, ASCII and line-drawing forms.

#include <cstdint>
#include <optional>
#include <string>

namespace drovak {

// The Unicode character a code shows: the glyphs of the PC screen for all 256
// codes (the smileys, card suits and arrows of codes 1-31 and the house of 127
// included), with code 0 shown as a blank.
char32_t cp437_to_unicode(std::uint8_t code);

// The code that shows this character, if there is one (typed input).
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

// The closest plain ASCII character, for terminals that can show nothing else.
char cp437_to_ascii(std::uint8_t code);

// The VT100 alternate character set letter drawing the nearest line or block
// character (q for a horizontal line, l for a top-left corner, ...), or 0.
char cp437_to_acs(std::uint8_t code);

// Appends ch encoded as UTF-8.
void append_utf8(std::string& out, char32_t ch);

}  // namespace drovak
