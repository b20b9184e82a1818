/*
 * Steps next_ through keys_, testing for the end before each index.
 */
#include "platform/headless/scripted_keyboard.h"

namespace drovak {

std::optional<Key> ScriptedKeyboard::read_key() {
  if (used_up()) return std::nullopt;
  return keys_[next_++];
}

}  // namespace drovak
