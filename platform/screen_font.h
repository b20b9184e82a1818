#pragma once
// A bitmap font of 8x16 pixels for the 256 codes of the PC character set:
// 16 bytes a glyph, top row first, the leftmost pixel in the high bit.

#include <array>
#include <cstdint>

namespace drovak {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

using ScreenFont = std::array<std::uint8_t, 256 * kGlyphHeight>;

// The game's own font, built from data/font/cp437-8x16.txt (programs/font).
extern const ScreenFont kScreenFont;

}  // namespace drovak
