#include "platform/printable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace drovak {
namespace {

TEST(Printable, ShowsEveryControlAndEveryByteOutsideUtf8AsAnEscape) {
  const std::pair<std::string, std::string> cases[] = {
      {"game.rec", "game.rec"},
      {"", ""},
      {"caf\xC3\xA9 \xE2\x95\x90 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x95\x90 \xF0\x9F\x98\x80"},  // kept
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1B]0;PWNED\x07", "\\x1b]0;PWNED\\x07"},  // OSC ... BEL
      {"\x1B[2J", "\\x1b[2J"},
      {"tab\there\nline\rend", "tab\\x09here\\x0aline\\x0dend"},
      {"\x7F", "\\x7f"},
      {"\x9D"
       "0;PWNED\x9C",
       "\\x9d0;PWNED\\x9c"},  // raw C1: OSC ... ST
      {"\x9B"
       "2J",
       "\\x9b2J"},  // raw CSI
      {"\xC2\x9D"
       "0;PWNED\xC2\x9C",
       "\\u009d0;PWNED\\u009c"},                               // C1 as UTF-8
      {"\xC2\x80\xC2\x9F\xC2\xA0", "\\u0080\\u009f\xC2\xA0"},  // the C1 range's bounds, and past it
      {"\xC0\xAF", "\\xc0\\xaf"},                              // overlong "/"
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},                     // a surrogate
      {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},            // past U+10FFFF
      {"\xE2\x95", "\\xe2\\x95"},                              // cut short
      {"\xFF\xFE", "\\xff\\xfe"},
      {"back\\slash \\x1b", "back\\\\slash \\\\x1b"},  // an escape's look-alike stays apart
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(printable(text), shown) << shown;
}

TEST(Printable, CutsALongTextAtACharacterNeverInsideOne) {
  const std::pair<std::string, std::string> cases[] = {
      {"abcdef", "abcd..."},
      {"abcd", "abcd"},
      {"abc\xC3\xA9", "abc..."},         // the two bytes of é do not both fit
      {"ab\xC3\xA9x", "ab\xC3\xA9..."},  // they do
      {"abc\x9B", "abc\\x9b"},           // one byte, escaped after the cut
      {"\x1B\x1B\x1B\x1B\x1B", "\\x1b\\x1b\\x1b\\x1b..."},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(printable(text, 4), shown) << shown;
  EXPECT_EQ(printable_path(std::string(400, 'a')), std::string(400, 'a'));
  EXPECT_EQ(printable_path(std::string(401, 'a')), std::string(400, 'a') + "...");
}

}  // namespace
}  // namespace drovak
