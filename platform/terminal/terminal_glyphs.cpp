#include "platform/terminal/terminal_glyphs.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace drovak {
namespace {

// Closest ASCII of codes 0-31 and 128-255, sixteen codes a line.
constexpr char kAsciiLow[] =
    " oo*****#o#mfdd*"
    "><|!PS_|^v><L-^v";
constexpr char kAsciiHigh[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFTOd8fen"
    "=+><()/~o..vn2# ";
static_assert(sizeof kAsciiLow == 32 + 1 && sizeof kAsciiHigh == 128 + 1);

constexpr std::pair<std::uint8_t, char> kAcs[] = {
    {4, '`'},   {7, '~'},   {16, '+'},  {17, ','},  {24, '-'},  {25, '.'},  {26, '+'},  {27, ','},  {30, '-'},
    {31, '.'},  {156, '}'}, {176, 'a'}, {177, 'a'}, {178, 'a'}, {179, 'x'}, {180, 'u'}, {181, 'u'}, {182, 'u'},
    {183, 'k'}, {184, 'k'}, {185, 'u'}, {186, 'x'}, {187, 'k'}, {188, 'j'}, {189, 'j'}, {190, 'j'}, {191, 'k'},
    {192, 'm'}, {193, 'v'}, {194, 'w'}, {195, 't'}, {196, 'q'}, {197, 'n'}, {198, 't'}, {199, 't'}, {200, 'm'},
    {201, 'l'}, {202, 'v'}, {203, 'w'}, {204, 't'}, {205, 'q'}, {206, 'n'}, {207, 'v'}, {208, 'v'}, {209, 'w'},
    {210, 'w'}, {211, 'm'}, {212, 'm'}, {213, 'l'}, {214, 'l'}, {215, 'n'}, {216, 'n'}, {217, 'j'}, {218, 'l'},
    {219, '0'}, {227, '{'}, {241, 'g'}, {242, 'z'}, {243, 'y'}, {248, 'f'}, {249, '~'}, {250, '~'},
};

}  // namespace

char cp437_to_ascii(std::uint8_t code) {
  if (code < 32) return kAsciiLow[code];
  if (code < 127) return static_cast<char>(code);
  // DEL is a control character in ASCII, and neither table covers it.
  if (code == 127) return '^';
  // Code 196 reads index 68, the '-' in the fifth row.
  return kAsciiHigh[code - 128];
}

char cp437_to_acs(std::uint8_t code) {
  const auto* found =
      std::find_if(std::begin(kAcs), std::end(kAcs), [code](const auto& entry) { return entry.first == code; });
  // 219 gives the digit '0', which is not the 0 that means no entry.
  return found == std::end(kAcs) ? 0 : found->second;
}

}  // namespace drovak
