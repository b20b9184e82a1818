#pragma once
// The page's keys: typed into a buffer as the browser reports them, so keys
// typed while the game does not read are kept for its next read.

#include <deque>

#include "platform/keyboard.h"
#include "platform/web/page_loop.h"

namespace drovak {

class WebKeyboard final : public Keyboard {
 public:
  explicit WebKeyboard(PageLoop& loop) : loop_(loop) {}

  // Waits, yielding to the browser, until a key has been typed. The page's
  // keys never run out.
  std::optional<Key> read_key() override;
  void discard_typed() override { typed_.clear(); }

  // The page typed a key.
  void type(Key key) { typed_.push_back(key); }
  bool waiting() const { return waiting_; }

 private:
  PageLoop& loop_;
  std::deque<Key> typed_;
  bool waiting_ = false;
};

}  // namespace drovak
