/*
 * Turns three text layers into one grid of cells, and a grid back into coloured terminal text.
 * Parsing starts from a blank grid, and each layer then writes its own part of every cell: the
 * glyph layer the code, the digit layers parts of the attribute. Each digit step rebuilds the
 * attribute from what is already there, so it keeps what the others wrote. The first malformed
 * layer ends the parse with a message naming the place, and no grid is returned.
 */
#include "programs/pictures/picture_source.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/pc_palette.h"
#include "platform/utf8.h"

namespace drovak {
namespace {

// The lines of a layer without their line ends ("\n" or "\r\n"); a last line
// without an end counts, an empty tail after the last end does not.
std::vector<std::string_view> lines_of(std::string_view text) {
  // The views point into the caller's text, which must outlive them. "a\nb" and "a\nb\n" both give
  // two lines, while "a\n\n" gives "a" and an empty line.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Without this stop, end + 1 would wrap round to 0, nothing would be removed and the loop
    // would never finish.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Lines and columns are counted from 1 here; column 0 means that the message is about the whole
// line.
std::string where(std::string_view layer, std::size_t line, std::size_t column) {
  return std::string(layer) + " line " + std::to_string(line) +
         (column > 0 ? ", column " + std::to_string(column) : "") + ": ";
}

std::string hex_of(char32_t c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string digits;
  for (int shift = 20; shift >= 0; shift -= 4) digits.push_back(kDigits[(c >> shift) & 0xF]);
  // Drops leading zeros but keeps at least four digits: "0000E9" has its first other digit at 4,
  // the limit is 6 - 4 = 2, so "00E9" stays. For character 0 the search finds nothing and the same
  // limit leaves "0000".
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 4));
  return "U+" + digits;
}

std::optional<int> hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

std::optional<std::string> check_line_count(std::string_view layer, const std::vector<std::string_view>& lines) {
  if (lines.size() == static_cast<std::size_t>(kScreenRows)) return std::nullopt;
  return std::string(layer) + ": " + std::to_string(lines.size()) + " lines, not " + std::to_string(kScreenRows);
}

std::optional<std::string> read_glyphs(std::string_view text, CellGrid& cells) {
  const std::vector<std::string_view> lines = lines_of(text);
  if (auto error = check_line_count("glyphs", lines)) return error;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    std::string_view rest = lines[row];
    std::size_t column = 0;
    while (!rest.empty()) {
      // Tested before decoding, so an 81st character is refused even if it is a blank. The column
      // counts characters, not bytes: a glyph of three bytes still moves it by one.
      if (column == static_cast<std::size_t>(kScreenColumns)) {
        return where("glyphs", row + 1, 0) + "more than 80 characters";
      }
      const std::optional<utf8::Decoded> decoded = utf8::decode_front(rest);
      if (!decoded) return where("glyphs", row + 1, column + 1) + "not UTF-8";
      rest.remove_prefix(decoded->length);
      const char32_t glyph = decoded->character;
      const std::optional<std::uint8_t> code = unicode_to_cp437(glyph);
      if (!code) return where("glyphs", row + 1, column + 1) + hex_of(glyph) + " is not in code page 437";
      cells[row * kScreenColumns + column].code = *code;
      ++column;
    }
    for (; column < static_cast<std::size_t>(kScreenColumns); ++column) {
      cells[row * kScreenColumns + column].code = ' ';
    }
  }
  return std::nullopt;
}

// Reads a layer of hex digits, one per cell, and hands each to `apply`.
template <typename Apply>
std::optional<std::string> read_digits(std::string_view layer, std::string_view text, int highest, Apply apply) {
  const std::vector<std::string_view> lines = lines_of(text);
  if (auto error = check_line_count(layer, lines)) return error;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    // Digit rows are not filled out as glyph rows are: a row of 79 digits is an error.
    if (lines[row].size() != static_cast<std::size_t>(kScreenColumns)) {
      return where(layer, row + 1, 0) + std::to_string(lines[row].size()) + " characters, not 80";
    }
    for (std::size_t column = 0; column < lines[row].size(); ++column) {
      const std::optional<int> digit = hex_digit(lines[row][column]);
      if (!digit || *digit > highest) {
        return where(layer, row + 1, column + 1) + "'" + std::string(1, lines[row][column]) + "' is not a colour digit";
      }
      apply(row * kScreenColumns + column, *digit);
    }
  }
  return std::nullopt;
}

}  // namespace

ParsedPicture parse_picture(const PictureLayers& layers) {
  CellGrid cells;
  // The digit steps below read each attribute before they write it, so it needs a known value
  // first.
  cells.fill(Cell{' ', 0});
  if (auto error = read_glyphs(layers.glyphs, cells)) return {std::nullopt, *error};
  if (auto error = read_digits("foreground", layers.foreground, 15, [&](std::size_t i, int d) {
        cells[i].attr = attribute_of(d, background_of(cells[i].attr), blinks(cells[i].attr));
      })) {
    return {std::nullopt, *error};
  }
  // A digit C is 12: 12 & 7 gives background 4, and bit 8 is set, so the character blinks. The
  // foreground from the step before is passed through unchanged.
  if (auto error = read_digits("background", layers.background, 15, [&](std::size_t i, int d) {
        // 0-7: the background; 8-F: the same backgrounds, blinking (bit 7).
        cells[i].attr = attribute_of(foreground_of(cells[i].attr), d & 7, (d & 8) != 0);
      })) {
    return {std::nullopt, *error};
  }
  return {cells, ""};
}

std::string ansi_picture(const CellGrid& cells) {
  std::string text;
  for (int row = 0; row < kScreenRows; ++row) {
    // No attribute equals -1, so the first cell of each row writes its colours; it has to, because
    // the row before ended with a reset.
    int shown_attr = -1;
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = cells[row * kScreenColumns + column];
      if (cell.attr != shown_attr) {
        const int fg = foreground_of(cell.attr);
        const int bg = background_of(cell.attr);
        // The leading 0 clears what the last sequence set, so blinking does not run on into a
        // steady cell. Foregrounds 8 to 15 use the bright codes from 90: foreground 12 becomes 90
        // + kAnsiOfPc[4].
        text += "\x1b[0;" + std::to_string((fg >= 8 ? 90 : 30) + kAnsiOfPc[fg & 7]) + ";" +
                std::to_string(40 + kAnsiOfPc[bg]) + (blinks(cell.attr) ? ";5m" : "m");
        shown_attr = cell.attr;
      }
      text += cp437_to_utf8(cell.code);
    }
    // Resetting before the line end keeps the last cell's background from spreading past the
    // picture.
    text += "\x1b[0m\n";
  }
  return text;
}

}  // namespace drovak
