/*
 * Passes keys through from the wrapped keyboard, recording each with its gap in whole
 * milliseconds.
 */
#include "platform/record/recording_keyboard.h"

#include <utility>

namespace drovak {

// previous_ calls now_ here, so now_ must stay declared before it.
RecordingKeyboard::RecordingKeyboard(Keyboard& keys, RecordWriter& record, Now now)
    : keys_(keys), record_(record), now_(std::move(now)), previous_(now_()) {}

std::optional<Key> RecordingKeyboard::read_key() {
  const std::optional<Key> key = keys_.read_key();
  if (!key) return key;
  const TimePoint now = now_();
  record_.key(*key, std::chrono::duration_cast<std::chrono::milliseconds>(now - previous_));
  previous_ = now;
  return key;
}

}  // namespace drovak
