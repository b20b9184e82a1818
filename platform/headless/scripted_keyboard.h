#pragma once
// A keyboard that types a fixed sequence of keys, one each time the program
// reads one. There is no type-ahead: a key counts as typed only when it is
// read, so throwing away typed keys drops nothing.

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "platform/keyboard.h"

namespace drovak {

class ScriptedKeyboard final : public Keyboard {
 public:
  explicit ScriptedKeyboard(std::vector<Key> keys) : keys_(std::move(keys)) {}

  // The next key of the script; nothing, for good, once the script is used up.
  std::optional<Key> read_key() override;
  void discard_typed() override {}

  std::size_t keys_read() const { return next_; }
  bool used_up() const { return next_ == keys_.size(); }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
};

}  // namespace drovak
