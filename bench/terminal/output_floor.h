#pragma once
// The information floor of a screen update: the fewest bytes that turn the
// screen the terminal shows into the console's next screen, counted from the
// console model's own changes with the shortest ECMA-48 forms (xterm's), not
// with what any renderer sends. The yardstick of the output benchmarks.
//
// Counted per present: the bytes of the changed glyphs; the shortest colour
// change before each of them (one combined SGR; a blank needs only its
// background); the shortest cursor move between them (CUP, CHA, VPA, CUF/CUB,
// CUD/CUU, CR, LF, RI, BS, or the glyphs in between when they already stand
// in the pen's colours); an erase to the end of the line where a row ends in
// blanks of one background; a scroll of lines 1-24 (the cursor to line 24,
// then LF or SU) when the new screen is the old one moved up; the cursor's
// final place, and its visibility and shape when they change. It is counted
// greedily, cell after cell, as a renderer would go: a close estimate of the
// least, not a proven minimum.

#include <cstddef>

#include "platform/screen.h"
#include "platform/terminal/palette.h"

namespace drovak::bench {

class OutputFloor {
 public:
  explicit OutputFloor(ColourDepth depth) : depth_(depth) {}

  // The floor of going from the last view to this one; this one becomes the
  // last. The first view only sets the start (the screen was drawn whole).
  std::size_t next(const ScreenView& view);

 private:
  struct Pen {
    int fg = -1;  // PC colour 0-15, -1 unknown
    int bg = -1;  // PC colour 0-7, -1 unknown
  };
  struct State {
    int row = -1;  // from 0; -1 unknown
    int column = -1;
    Pen pen;
  };

  std::size_t colour_cost(const Pen& from, int fg, int bg) const;  // fg -1: any
  static std::size_t move_cost(const State& from, int row, int column);
  std::size_t diff_cost(const CellGrid& shown, const CellGrid& next, State& state) const;

  ColourDepth depth_;
  CellGrid shown_{};
  bool have_shown_ = false;
  State state_;
  CursorShape cursor_ = CursorShape::Hidden;
};

}  // namespace drovak::bench
