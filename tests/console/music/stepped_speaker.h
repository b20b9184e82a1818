#pragma once
// A speaker for the music tests stepped by ticks on the waiting thread (a
// virtual clock of its own).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/speaker.h"

namespace drovak::testing {

// Plays one tick per play_on() call, on the game thread, and keeps the count
// of ticks played: the time at which the game stopped waiting.
class SteppedSpeaker final : public Speaker {
 public:
  void attach(SoundSource* source) override { source_ = source; }
  void start() override {
    ++starts;
    queued_at_start.push_back(source_queued ? source_queued() : 0);
  }
  bool play_on() override {
    if (source_ == nullptr) return false;
    if (!playing_) return take();
    ++ticks;
    source_->entry_progress(--left_);
    if (left_ == 0) {
      playing_.reset();
      take();
    }
    return true;
  }
  void bell() override {
    if (source_ != nullptr) source_->wait_until_played();
    bells_at.push_back(ticks);
  }
  void silence() override {
    ++silences;
    if (source_ != nullptr) source_->drop_all();
    playing_.reset();
  }

  // Plays everything left, as the player would after the game went on.
  void play_out() {
    while (play_on()) {
    }
  }

  std::uint64_t ticks = 0;
  std::vector<SoundEntry> taken;
  int starts = 0;
  int silences = 0;
  std::vector<std::size_t> queued_at_start;
  std::vector<std::uint64_t> bells_at;
  std::function<std::size_t()> source_queued;

 private:
  bool take() {
    playing_ = source_->next_entry();
    if (!playing_) return false;
    taken.push_back(*playing_);
    left_ = playing_->ticks;
    return true;
  }

  SoundSource* source_ = nullptr;
  std::optional<SoundEntry> playing_;
  std::uint32_t left_ = 0;
};

}  // namespace drovak::testing
