/*
 * Feeds parse_picture three text layers, for glyphs, foreground digits and background digits, and
 * checks either the cells it makes of them or its exact error text. The layers start from valid
 * ones of 25 lines by 80 columns, and with_line swaps single lines in a copy, so a result can be
 * traced to the line that was changed. Cells are addressed by one index, row times 80 plus column,
 * both counted from 0, while error messages count lines and columns from 1.
 */
#include "programs/pictures/picture_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovak {
namespace {

// Ends each copy with a newline, the last one too, so the count is the number of lines; with_line
// relies on that.
std::string repeat_lines(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\n";
  return text;
}

// The valid starting layers. White digits over black ones give attribute 7, the value expected
// wherever a test has not edited a layer.
const std::string kBlankGlyphs = repeat_lines(std::string(80, ' '), 25);
const std::string kWhite = repeat_lines(std::string(80, '7'), 25);
const std::string kBlack = repeat_lines(std::string(80, '0'), 25);

// The layer with one line (from 1) replaced.
std::string with_line(const std::string& layer, int line, const std::string& replacement) {
  // Splits at newlines and joins again. Each line of the layer must end in one, because the search
  // moves on from the newline it found.
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < layer.size()) {
    const std::size_t end = layer.find('\n', start);
    lines.push_back(layer.substr(start, end - start));
    start = end + 1;
  }
  // The line must exist in the layer, and the replacement comes without a newline, since the join
  // adds it.
  lines[line - 1] = replacement;
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

TEST(PictureSource, LayersGiveEachCellItsCodeColourBackgroundAndBlink) {
  const std::string glyphs = with_line(kBlankGlyphs, 1, "A█░╔═╗☺♥▲ß ");
  // Sixteen digits and 64 more make the 80 a colour line needs. The last digit is a lower-case f,
  // so both cases of letter are read.
  const std::string fg = with_line(kWhite, 1, "0123456789ABCDEf" + std::string(64, '7'));
  const std::string bg = with_line(kBlack, 25, std::string(72, '0') + "01234567");
  const std::string bg_blink = with_line(bg, 2, "89abcdeF" + std::string(72, '0'));

  const ParsedPicture picture = parse_picture({glyphs, fg, bg_blink});
  ASSERT_TRUE(picture.cells) << picture.error;
  const CellGrid& cells = *picture.cells;

  // The glyph line has 11 characters but more bytes, so a code landing in the right cell also
  // shows that columns count characters.
  const std::uint8_t codes[] = {'A', 0xDB, 0xB0, 0xC9, 0xCD, 0xBB, 0x01, 0x03, 0x1E, 0xE1, ' '};
  for (std::size_t i = 0; i < std::size(codes); ++i) EXPECT_EQ(cells[i].code, codes[i]) << i;
  EXPECT_EQ(cells[79].code, ' ');  // the short line is filled out with blanks
  for (int i = 0; i < 16; ++i) EXPECT_EQ(cells[i].attr, i) << "foreground digit " << i;
  for (int i = 0; i < 8; ++i) {
    // A background digit from 8 up sets the top bit, and its low three bits are the colour. The
    // digit a is 10, so i is 2 and the attribute is 0x80 | 0x20 | 7 = 0xA7.
    EXPECT_EQ(cells[80 + i].attr, 0x80 | (i << 4) | 7) << "blinking background digit " << i + 8;
    EXPECT_EQ(cells[24 * 80 + 72 + i].attr, (i << 4) | 7) << "background digit " << i;
  }
  EXPECT_EQ(cells[16].attr, 7);
  EXPECT_EQ(cells[3 * 80].code, ' ');
}

TEST(PictureSource, LineEndsMayBeCrLfAndTheLastMayBeMissing) {
  std::string crlf_glyphs;
  // A carriage return kept as a glyph would stand in the second column, which is why that cell is
  // checked for a blank below.
  for (int i = 0; i < 25; ++i) crlf_glyphs += "x\r\n";
  std::string unended = kWhite;
  unended.pop_back();
  const ParsedPicture picture = parse_picture({crlf_glyphs, unended, kBlack});
  ASSERT_TRUE(picture.cells) << picture.error;
  EXPECT_EQ((*picture.cells)[24 * 80].code, 'x');
  EXPECT_EQ((*picture.cells)[24 * 80 + 1].code, ' ');
  EXPECT_EQ((*picture.cells)[24 * 80 + 79].attr, 7);
}

TEST(PictureSource, MalformedLayersAreRefusedWithTheirPlace) {
  struct Case {
    const char* what;
    std::string glyphs, fg, bg;
    std::string error;
  };
  // Each case spoils one layer and leaves the other two valid. Short glyph lines are allowed, so
  // 24 empty ones fail by their number alone, while a colour line must have exactly 80 digits. The
  // 81st glyph is itself in the code page, so only the length can refuse it. The overlong blank
  // would decode to U+0020 and the surrogate to U+D800 if the bytes were merely unpacked, so the
  // decoder has to reject these forms itself.
  const std::vector<Case> cases = {
      {"24 glyph lines", repeat_lines("", 24), kWhite, kBlack, "glyphs: 24 lines, not 25"},
      {"26 colour lines", kBlankGlyphs, repeat_lines(std::string(80, '7'), 26), kBlack, "foreground: 26 lines, not 25"},
      {"an empty background", kBlankGlyphs, kWhite, "", "background: 0 lines, not 25"},
      {"81 glyphs", with_line(kBlankGlyphs, 3, std::string(80, ' ') + "\u2588"), kWhite, kBlack,
       "glyphs line 3: more than 80 characters"},
      {"79 digits", kBlankGlyphs, with_line(kWhite, 7, std::string(79, '7')), kBlack,
       "foreground line 7: 79 characters, not 80"},
      {"a letter past F", kBlankGlyphs, with_line(kWhite, 2, "77G" + std::string(77, '7')), kBlack,
       "foreground line 2, column 3: 'G' is not a colour digit"},
      {"a blank digit", kBlankGlyphs, kWhite, with_line(kBlack, 25, std::string(79, '0') + " "),
       "background line 25, column 80: ' ' is not a colour digit"},
      {"a glyph outside the code page", with_line(kBlankGlyphs, 4, "ab\u4E00"), kWhite, kBlack,
       "glyphs line 4, column 3: U+4E00 is not in code page 437"},
      {"an emoji", with_line(kBlankGlyphs, 4, "\U0001F334"), kWhite, kBlack,
       "glyphs line 4, column 1: U+1F334 is not in code page 437"},
      {"a stray continuation byte", with_line(kBlankGlyphs, 5, "a\x80"), kWhite, kBlack,
       "glyphs line 5, column 2: not UTF-8"},
      {"a cut-off sequence", with_line(kBlankGlyphs, 25, "\xE2\x95"), kWhite, kBlack,
       "glyphs line 25, column 1: not UTF-8"},
      {"an overlong blank", with_line(kBlankGlyphs, 1, "\xC0\xA0"), kWhite, kBlack,
       "glyphs line 1, column 1: not UTF-8"},
      {"a surrogate", with_line(kBlankGlyphs, 1, "\xED\xA0\x80"), kWhite, kBlack, "glyphs line 1, column 1: not UTF-8"},
      {"a tab", with_line(kBlankGlyphs, 9, "\t"), kWhite, kBlack,
       "glyphs line 9, column 1: U+0009 is not in code page 437"},
  };
  for (const Case& c : cases) {
    const ParsedPicture picture = parse_picture({c.glyphs, c.fg, c.bg});
    EXPECT_FALSE(picture.cells) << c.what;
    EXPECT_EQ(picture.error, c.error) << c.what;
  }
}

}  // namespace
}  // namespace drovak
