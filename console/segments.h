#pragma once
// Writing in segments, as the game and the screens write everything: a colour,
// then one item (a text or a number) in it; and runs of line ends.

#include <string_view>

#include "console/console.h"

namespace drovak {

inline void say(Console& console, int colour, std::string_view text) {
  console.set_colour(colour);
  console.write_text(text);
}

inline void say_number(Console& console, int colour, Number x) {
  console.set_colour(colour);
  console.write_number(x);
}

inline void end_lines(Console& console, int count) {
  for (int i = 0; i < count; ++i) console.end_line();
}

}  // namespace drovak
