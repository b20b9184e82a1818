#pragma once
// Writing in the game's segment form: a colour, then a text or a number.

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

}  // namespace drovak
