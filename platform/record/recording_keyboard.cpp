#include "platform/record/recording_keyboard.h"

namespace drovak {

std::optional<Key> RecordingKeyboard::read_key() {
  const std::optional<Key> key = keys_.read_key();
  if (key) record_.key(*key);
  return key;
}

}  // namespace drovak
