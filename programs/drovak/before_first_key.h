#pragma once
// A keyboard that does one thing before it first waits for a key: by then the
// first screen is out and the player is reading it, so the game looks for its
// sound device then, and nobody waits for it. Keys typed meanwhile are kept.

#include <functional>
#include <optional>
#include <utility>

#include "platform/keyboard.h"

namespace drovak {

class BeforeFirstKey final : public Keyboard {
 public:
  BeforeFirstKey(Keyboard& keyboard, std::function<void()> first) : keyboard_(keyboard), first_(std::move(first)) {}

  // Hot, as the rest of a typed key's way is (console/console.cpp).
  [[gnu::hot]] std::optional<Key> read_key() override {
    if (first_) std::exchange(first_, nullptr)();
    return keyboard_.read_key();
  }
  void discard_typed() override { keyboard_.discard_typed(); }
  bool is_console() const override { return keyboard_.is_console(); }

 private:
  Keyboard& keyboard_;
  std::function<void()> first_;
};

}  // namespace drovak
