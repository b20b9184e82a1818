#pragma once
// The keyboard the game reads, written down as it is read: the one place
// where keys are recorded, so a key counts when the game takes it, keys typed
// ahead included, and keys thrown away unread never reach the record. Each
// key goes with the time since the key before it (the first: since the
// keyboard was made, as the game started), so that a watched game keeps the
// player's rhythm.

#include <chrono>
#include <functional>
#include <optional>

#include "platform/keyboard.h"
#include "platform/record/game_record.h"

namespace drovak {

class RecordingKeyboard final : public Keyboard {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Now = std::function<TimePoint()>;

  RecordingKeyboard(Keyboard& keys, RecordWriter& record, Now now = &std::chrono::steady_clock::now);

  std::optional<Key> read_key() override;
  void discard_typed() override { keys_.discard_typed(); }
  bool is_console() const override { return keys_.is_console(); }

 private:
  Keyboard& keys_;
  RecordWriter& record_;
  Now now_;
  TimePoint previous_;
};

}  // namespace drovak
