/*
 * Turns PC colour numbers into the values a terminal of each depth is given, masking every number
 * first so that one out of range wraps.
 */
#include "platform/terminal/palette.h"

#include "platform/pc_palette.h"

namespace drovak {

int pc_to_terminal_index(int pc_colour) { return ansi_of_pc(pc_colour & 15); }

std::uint32_t pc_to_rgb(int pc_colour) { return kPcRgb[pc_colour & 15]; }

TerminalColour terminal_foreground(ColourDepth depth, int pc_colour) {
  pc_colour &= 15;
  switch (depth) {
    // Colour 14 gives the entry for 6 with bold set.
    case ColourDepth::Eight: return {kAnsiOfPc[pc_colour & 7], pc_colour >= 8};
    case ColourDepth::Sixteen: return {pc_to_terminal_index(pc_colour), false};
    case ColourDepth::Direct: return {static_cast<int>(kPcRgb[pc_colour]), false};
  }
  return {};
}

int terminal_background(ColourDepth depth, int pc_colour) {
  // Drops the bright bit: 12 becomes 4.
  pc_colour &= 7;
  if (depth == ColourDepth::Direct) return static_cast<int>(kPcRgb[pc_colour]);
  return kAnsiOfPc[pc_colour];
}

}  // namespace drovak
