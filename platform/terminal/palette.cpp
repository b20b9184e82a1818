#include "platform/terminal/palette.h"

#include <array>

namespace drovak {
namespace {

// PC colour (blue, green, red bits) to the terminal's (red, green, blue bits).
constexpr std::array<int, 8> kToTerminal = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::array<std::uint32_t, 16> kRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

int pc_to_terminal_index(int pc_colour) {
  pc_colour &= 15;
  return kToTerminal[pc_colour & 7] + (pc_colour & 8);
}

std::uint32_t pc_to_rgb(int pc_colour) { return kRgb[pc_colour & 15]; }

TerminalColour terminal_foreground(ColourDepth depth, int pc_colour) {
  pc_colour &= 15;
  switch (depth) {
    case ColourDepth::Eight: return {kToTerminal[pc_colour & 7], pc_colour >= 8};
    case ColourDepth::Sixteen: return {pc_to_terminal_index(pc_colour), false};
    case ColourDepth::Direct: return {static_cast<int>(kRgb[pc_colour]), false};
  }
  return {};
}

int terminal_background(ColourDepth depth, int pc_colour) {
  pc_colour &= 7;
  if (depth == ColourDepth::Direct) return static_cast<int>(kRgb[pc_colour]);
  return kToTerminal[pc_colour];
}

}  // namespace drovak
