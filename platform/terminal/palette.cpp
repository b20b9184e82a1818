/*
 * Maps a PC text colour to the value a terminal of a given depth is sent. The Cube depth reads a
 * table filled at compile time by searching colours 16-255 for the nearest, so drawing does no
 * search. The entry points mask their PC colour, so a stray high bit wraps round instead of
 * reading past a table.
 */
#include "platform/terminal/palette.h"

#include <array>

#include "platform/pc_palette.h"

namespace drovak {
namespace {

// The six levels of each channel in the 6x6x6 cube (colours 16-231).
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

constexpr std::uint32_t fixed_rgb(int index) {
  if (index >= 232) {
    auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  // Index 130 gives 114, whose base-six digits 3, 1, 0 pick levels 175, 95, 0.
  int cube = index - 16;
  auto level = [](int n) { return static_cast<std::uint32_t>(kCubeLevels[static_cast<std::size_t>(n)]); };
  return level(cube / 36) << 16 | level(cube / 6 % 6) << 8 | level(cube % 6);
}

constexpr int channel(std::uint32_t rgb, int shift) { return static_cast<int>(rgb >> shift & 0xFF); }

// Nearest by the sum of the squared channel differences.
constexpr int nearest_fixed(std::uint32_t rgb) {
  int best = 16;
  long best_distance = -1;
  for (int index = 16; index < 256; ++index) {
    long distance = 0;
    for (int shift : {16, 8, 0}) {
      long d = channel(rgb, shift) - channel(fixed_rgb(index), shift);
      distance += d * d;
    }
    // A negative distance means no candidate yet. The strict comparison keeps the lowest index on
    // a tie, so a cube colour wins over an equally near grey.
    if (best_distance < 0 || distance < best_distance) {
      best = index;
      best_distance = distance;
    }
  }
  return best;
}

constexpr std::array<int, 16> kFixedOfPc = [] {
  std::array<int, 16> table{};
  for (std::size_t pc = 0; pc < table.size(); ++pc) table[pc] = nearest_fixed(kPcRgb[pc]);
  return table;
}();

}  // namespace

int pc_to_terminal_index(int pc_colour) { return ansi_of_pc(pc_colour & 15); }

std::uint32_t pc_to_rgb(int pc_colour) { return kPcRgb[static_cast<std::size_t>(pc_colour & 15)]; }

// Outside 16-255 the answer is black; below 16 the cube arithmetic would index kCubeLevels with a
// negative number.
std::uint32_t fixed_colour_rgb(int index) { return index < 16 || index > 255 ? 0 : fixed_rgb(index); }

int pc_to_fixed_colour(int pc_colour) { return kFixedOfPc[static_cast<std::size_t>(pc_colour & 15)]; }

// Marked hot, as the frame diff's part of an echo is: see frame_diff.cpp.
[[gnu::hot]] TerminalColour terminal_foreground(ColourDepth depth, int pc_colour) {
  pc_colour &= 15;
  switch (depth) {
    // Colour 12 becomes entry 4 with bold.
    case ColourDepth::Eight: return {kAnsiOfPc[static_cast<std::size_t>(pc_colour & 7)], pc_colour >= 8};
    case ColourDepth::Sixteen: return {pc_to_terminal_index(pc_colour), false};
    case ColourDepth::Cube: return {pc_to_fixed_colour(pc_colour), false};
    case ColourDepth::Direct: return {static_cast<int>(pc_to_rgb(pc_colour)), false};
  }
  return {};
}

[[gnu::hot]] int terminal_background(ColourDepth depth, int pc_colour) {
  // Drops the bright bit, so 12 is treated as 4 and Eight and Sixteen can share the eight-entry
  // lookup below.
  pc_colour &= 7;
  if (depth == ColourDepth::Direct) return static_cast<int>(pc_to_rgb(pc_colour));
  if (depth == ColourDepth::Cube) return pc_to_fixed_colour(pc_colour);
  return kAnsiOfPc[static_cast<std::size_t>(pc_colour)];
}

}  // namespace drovak
