#pragma once
// The browser's keys as the game's keys: the same editing keys as the
// terminal's, characters through the shared code page 437 table. A key the
// game does not take (a shortcut with Ctrl, Alt or Meta, a function key, a
// lone modifier) stays the browser's.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace drovak {

struct KeyModifiers {
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
  bool shift = false;
};

// The game's key for a keydown event's `key` value, or nothing when the key
// is the browser's. A character without a code page 437 code is a key
// without a meaning; so are the editing keys the game has no use for.
std::optional<Key> key_from_browser(std::string_view key, KeyModifiers modifiers);

// Text that arrives whole (a paste, a phone's keyboard) typed as keys: a line
// end (CR LF, LF or CR) is Enter, a tab is Tab, every other character its
// code page 437 key. Bytes that are not UTF-8 are keys without a meaning.
std::vector<Key> keys_from_text(std::string_view utf8);

}  // namespace drovak
