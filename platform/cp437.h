#pragma once
// The PC character set (code page 437) and Unicode, both ways: the glyph each of
// the 256 codes shows on the screen, and the code that shows a given glyph.
// Shared by the terminal display, the key decoders and the picture builder.

#include <cstdint>
#include <optional>
#include <string_view>

namespace drovak {

// The glyph code `code` shows. The control range 1..31 and 127 show their
// pictures (smileys, card suits, arrows, the house); code 0 shows as a blank
// (U+0020) and 255 as a no-break space (U+00A0).
char32_t cp437_to_unicode(std::uint8_t code);

// The same glyph as UTF-8 text, for writing a screen out as text.
std::string_view cp437_to_utf8(std::uint8_t code);

// The code that shows `glyph`, or nothing when no code shows it. The inverse of
// cp437_to_unicode for every code but 0 (U+0000 maps back to 0), and a few
// look-alikes that people type for the Greek letters (U+03B2 beta for 0xE1,
// U+03BC mu for 0xE6, U+2126 ohm for 0xEA, U+2205 empty set and U+03D5 phi for
// 0xED, U+2208 element-of for 0xEE, U+2211 n-ary sum for 0xE4).
std::optional<std::uint8_t> unicode_to_cp437(char32_t glyph);

}  // namespace drovak
