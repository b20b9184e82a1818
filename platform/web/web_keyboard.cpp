/*
 * Sleeps in the page loop, without a deadline, until typed_ has a key to take from its front.
 */
#include "platform/web/web_keyboard.h"

namespace drovak {

std::optional<Key> WebKeyboard::read_key() {
  waiting_ = true;
  loop_.wait_until([this] { return !typed_.empty(); });
  waiting_ = false;
  const Key key = typed_.front();
  typed_.pop_front();
  return key;
}

}  // namespace drovak
