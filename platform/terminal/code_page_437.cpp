/*
 * Converts between code page 437 codes and the forms a terminal shows or sends. The Unicode and
 * ASCII tables are indexed by code, while typed characters and line-drawing letters are found by
 * searching short tables from the front. Everything here is constant, so the functions share no
 * changing state and can be called in any order.
 */
#include "platform/terminal/code_page_437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace drovak {
namespace {

// Indexed by code. Apart from the blank that codes 0 and 32 share, no character occurs twice, so a
// search from code 1 leads back to the code a glyph came from.
constexpr std::array<char32_t, 256> kUnicode = {
    // 0x00: code 0 is a blank; 1-31 are the PC's glyphs, not control characters.
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20-0x7E: ASCII; 0x7F: the house.
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 0xB0: shades and the box-drawing characters
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0: Greek letters and mathematics
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Closest ASCII of codes 0-31 and 128-255, sixteen codes a line.
constexpr char kAsciiLow[] =
    " oo*****#o#mfdd*"
    "><|!PS_|^v><L-^v";
// Starts at code 128, so a code's place is code - 128: 156, the pound sign, is at 28, the 'L' of
// the second line.
constexpr char kAsciiHigh[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><()/~o..vn2# ";
// The extra 1 is the closing zero of each literal. A character dropped from a table would shift
// the codes after it, so a wrong length stops the build.
static_assert(sizeof kAsciiLow == 32 + 1 && sizeof kAsciiHigh == 128 + 1);

constexpr std::pair<std::uint8_t, char> kAcs[] = {
    {4, '`'},   {7, '~'},   {16, '+'},  {17, ','},  {24, '-'},  {25, '.'},  {26, '+'},
    {27, ','},  {30, '-'},  {31, '.'},  {156, '}'}, {176, 'a'}, {177, 'a'}, {178, 'a'},
    {179, 'x'}, {180, 'u'}, {181, 'u'}, {182, 'u'}, {183, 'k'}, {184, 'k'}, {185, 'u'},
    {186, 'x'}, {187, 'k'}, {188, 'j'}, {189, 'j'}, {190, 'j'}, {191, 'k'}, {192, 'm'},
    {193, 'v'}, {194, 'w'}, {195, 't'}, {196, 'q'}, {197, 'n'}, {198, 't'}, {199, 't'},
    {200, 'm'}, {201, 'l'}, {202, 'v'}, {203, 'w'}, {204, 't'}, {205, 'q'}, {206, 'n'},
    {207, 'v'}, {208, 'v'}, {209, 'w'}, {210, 'w'}, {211, 'm'}, {212, 'm'}, {213, 'l'},
    {214, 'l'}, {215, 'n'}, {216, 'n'}, {217, 'j'}, {218, 'l'}, {219, '0'}, {227, '{'},
    {241, 'g'}, {242, 'z'}, {243, 'y'}, {248, 'f'}, {249, '~'}, {250, '~'},
};

// Typed characters that look like a PC character but are not its Unicode form.
constexpr std::pair<char32_t, std::uint8_t> kTypedAliases[] = {
    {0x03B2, 225},  // Greek beta for the sharp s the PC shows as beta
    {0x2126, 234},  // the ohm sign for omega
    {0x2205, 237},  // empty set for phi
    {0x2208, 238},  // element of for epsilon
    {0x2211, 228},  // n-ary sum for sigma
};

}  // namespace

// Needs no range check, since a uint8_t cannot go past the 256 entries.
char32_t cp437_to_unicode(std::uint8_t code) { return kUnicode[code]; }

// Tries ASCII, then the glyph table, then the aliases, so an exact glyph wins over a look-alike.
// Control characters yield nothing, because codes 1-31 are held as glyphs: U+263A gives 1, but
// U+0001 has no code.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch) {
  // Here code and character are the same number; a typed blank becomes 32.
  if (ch >= 0x20 && ch <= 0x7E) return static_cast<std::uint8_t>(ch);
  // Code 0 shares the blank with code 32, so the search starts at 1.
  for (int code = 1; code < 256; ++code) {
    if (kUnicode[code] == ch) return static_cast<std::uint8_t>(code);
  }
  // U+03B2 gets this far because the table holds U+00DF at 225; its alias then gives 225.
  for (const auto& [alias, code] : kTypedAliases) {
    if (alias == ch) return code;
  }
  return std::nullopt;
}

char cp437_to_ascii(std::uint8_t code) {
  if (code < 32) return kAsciiLow[code];
  if (code < 127) return static_cast<char>(code);
  if (code == 127) return '^';
  return kAsciiHigh[code - 128];
}

char cp437_to_acs(std::uint8_t code) {
  const auto* found = std::find_if(std::begin(kAcs), std::end(kAcs),
                                   [code](const auto& entry) { return entry.first == code; });
  // 0 is free to mean "no letter", as the letters in the table are all printable characters.
  return found == std::end(kAcs) ? 0 : found->second;
}

// The size of ch picks one to four bytes: the lead byte carries the length marker and the top
// bits, each later byte six more bits. The value is not checked, so ch must be a valid code point.
void append_utf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    // U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and the low six bits are 0x29.
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    // Box-drawing characters take this branch: U+2500 becomes E2 94 80.
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace drovak
