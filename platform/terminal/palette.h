#pragma once
// The PC's sixteen text colours as a terminal can show them.

#include <cstdint>

namespace drovak {

enum class ColourDepth : std::uint8_t {
  Eight,    // colours 0-7; the bright half through bold
  Sixteen,  // colours 0-15 of the terminal's own palette (16 and 88 colour terminals)
  Cube,     // the nearest of colours 16-255 (the 6x6x6 cube and the grey ramp), which themes leave alone
  Direct,   // exact 24-bit colours
};

// The terminal's palette index of a PC colour 0-15 (the PC counts blue as 1, the
// terminal red): 0-7 for the normal half, 8-15 for the bright half.
int pc_to_terminal_index(int pc_colour);

// The PC colour as 0xRRGGBB (brown is #AA5500, not a dark yellow).
std::uint32_t pc_to_rgb(int pc_colour);

// The light of a 256-colour terminal's fixed colour 16-255, as 0xRRGGBB.
std::uint32_t fixed_colour_rgb(int index);

// The fixed colour 16-255 nearest to a PC colour 0-15.
int pc_to_fixed_colour(int pc_colour);

// The colour value a terminal of this depth is given for a PC colour 0-15, and
// whether it needs bold to show it (the bright half on an eight-colour terminal).
struct TerminalColour {
  int value = 0;
  bool bold = false;
};
TerminalColour terminal_foreground(ColourDepth depth, int pc_colour);
// The background colour value for a PC background 0-7 (no bold: backgrounds never are bright).
int terminal_background(ColourDepth depth, int pc_colour);

}  // namespace drovak
