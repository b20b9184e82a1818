#pragma once
// The editable form of a picture: three layers of 25 lines by 80 cells, kept
// as text files side by side so that a column in one is the same screen
// column in the others (data/README.md tells how to edit them).
//   glyphs      the characters, as UTF-8 code page 437 glyphs; a short line
//               is filled out with blanks (editors drop trailing blanks)
//   foreground  one hex digit per cell, 0-F: the character's colour
//   background  one hex digit per cell: 0-7 a background colour, 8-F the
//               background colour (digit - 8) with the character blinking

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace drovak {

struct PictureLayers {
  std::string_view glyphs;
  std::string_view foreground;
  std::string_view background;
};

struct ParsedPicture {
  std::optional<CellGrid> cells;  // set when the layers are well formed
  std::string error;              // otherwise: which layer, line and column, and why
};

ParsedPicture parse_picture(const PictureLayers& layers);

// The cells as UTF-8 text with ANSI colour sequences (16 colours, blinking),
// one line per screen row, for looking at a picture in a terminal.
std::string ansi_picture(const CellGrid& cells);

}  // namespace drovak
