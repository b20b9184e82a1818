// How PC characters reach a terminal: one cell each, or ASCII and line-drawing stand-ins.

#include "platform/cp437.h"
#include "platform/terminal/terminal_glyphs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

namespace drovak {
namespace {

// Every glyph takes one cell: a wide or zero-width one would shift the rest of the line.
TEST(TerminalGlyphs, EveryGlyphIsOneCellWideInAUtf8Locale) {
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = old == nullptr ? "C" : old;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale on this machine";
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp437_to_unicode(static_cast<std::uint8_t>(code)))), 1) << code;
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(TerminalGlyphs, AsciiAndLineDrawingStandIns) {
  for (int code = 0; code < 256; ++code) {
    char ascii = cp437_to_ascii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << code;
    char acs = cp437_to_acs(static_cast<std::uint8_t>(code));
    if (acs != 0) {
      EXPECT_NE(std::string("`afgjklmnqtuvwxyz{|}~+,-.0").find(acs), std::string::npos) << code;
    }
  }
  const std::pair<int, char> ascii[] = {{'w', 'w'}, {130, 'e'}, {196, '-'}, {179, '|'},
                                        {201, '+'}, {205, '='}, {219, '#'}};
  for (auto [code, ch] : ascii) EXPECT_EQ(cp437_to_ascii(static_cast<std::uint8_t>(code)), ch) << code;
  const std::pair<int, char> acs[] = {{196, 'q'}, {205, 'q'}, {179, 'x'}, {218, 'l'},
                                      {217, 'j'}, {197, 'n'}, {176, 'a'}, {'A', 0}};
  for (auto [code, ch] : acs) EXPECT_EQ(cp437_to_acs(static_cast<std::uint8_t>(code)), ch) << code;
}

}  // namespace
}  // namespace drovak
