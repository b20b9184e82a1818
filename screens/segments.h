#pragma once
// Writing a screen in segments: a colour, then the text written in it as one item.

#include <string_view>

#include "console/console.h"

namespace drovak {

inline void write_in(Console& console, int colour, std::string_view text) {
  console.set_colour(colour);
  console.write_text(text);
}

inline void end_lines(Console& console, int count) {
  for (int i = 0; i < count; ++i) console.end_line();
}

}  // namespace drovak
