#pragma once
// The line editor's key handling as a pure function of the line and one key;
// the console shows the result on the screen.

#include <cstddef>
#include <string>

#include "platform/keyboard.h"

namespace drovak {

inline constexpr std::size_t kMaxLineLength = 255;

struct LineState {
  std::string text;
  std::size_t cursor = 0;  // 0..text.size()
  bool insert = false;     // overwrite mode at the start of every line
  friend bool operator==(const LineState&, const LineState&) = default;
};

enum class KeyOutcome {
  Edited,    // the key was applied (possibly changing nothing, like Left at the start)
  Refused,   // no meaning here, or the line would grow too long: the bell, no change
  Finished,  // Enter: the line is done
};

KeyOutcome apply_key(LineState& line, const Key& key);

}  // namespace drovak
