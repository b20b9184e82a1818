#pragma once
// The forms a PC character takes on terminals that cannot show its glyph
// (a locale that is not UTF-8). The glyphs themselves, and their UTF-8, are in
// platform/cp437.h.

#include <cstdint>

namespace drovak {

// The closest plain ASCII character, for terminals that can show nothing else.
char cp437_to_ascii(std::uint8_t code);

// The VT100 alternate character set letter drawing the nearest line or block
// character (q for a horizontal line, l for a top-left corner, ...), or 0.
char cp437_to_acs(std::uint8_t code);

}  // namespace drovak
