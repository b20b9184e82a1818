#pragma once
// The PC's sixteen text colours as light, and in the order terminals number
// them: the one table every back end and tool that shows a colour uses.

#include <array>
#include <cstdint>

namespace drovak {

// Each PC colour 0-15 as 0xRRGGBB (brown is #AA5500, not a dark yellow).
inline constexpr std::array<std::uint32_t, 16> kPcRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The terminal's (ANSI) number of a PC colour 0-7: the PC's three bits are blue,
// green, red, the terminal's red, green, blue. The swap is its own inverse, so
// the same table turns a terminal number back into the PC's.
inline constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// The terminal palette index of a PC colour 0-15: 0-7 the normal half, 8-15 the bright.
constexpr int ansi_of_pc(int pc_colour) { return kAnsiOfPc[static_cast<std::size_t>(pc_colour & 7)] + (pc_colour & 8); }

}  // namespace drovak
