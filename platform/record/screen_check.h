#pragma once
// The check of a screen a record holds at each input wait: a 32-bit FNV-1a
// hash of the 80x25 cells (each cell's character code, then its attribute
// byte, row by row from the top) and then the cursor's row and column (1..25,
// 1..81), a byte each. It is computed from the console's cells, not from what
// a display made of them, so the terminal, the browser and the replay tool
// compute the same value for the same screen.

#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace drovak {

std::uint32_t screen_check(const ScreenView& view);

// Eight lower-case hexadecimal digits, as a record writes it.
std::string screen_check_text(std::uint32_t hash);

}  // namespace drovak
