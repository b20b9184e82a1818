#pragma once
// The keyboard the game reads, written down as it is read: the one place
// where keys are recorded, so a key counts when the game takes it, keys typed
// ahead included, and keys thrown away unread never reach the record.

#include <optional>

#include "platform/record/game_record.h"
#include "platform/keyboard.h"

namespace drovak {

class RecordingKeyboard final : public Keyboard {
 public:
  RecordingKeyboard(Keyboard& keys, RecordWriter& record) : keys_(keys), record_(record) {}

  std::optional<Key> read_key() override;
  void discard_typed() override { keys_.discard_typed(); }
  bool is_console() const override { return keys_.is_console(); }

 private:
  Keyboard& keys_;
  RecordWriter& record_;
};

}  // namespace drovak
