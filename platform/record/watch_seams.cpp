#include "platform/record/watch_seams.h"

#include <algorithm>

namespace drovak {

bool wait_for_game_time(WatchControl& control, Waiter& waiter, WatchControl::Microseconds due) {
  for (;;) {
    if (control.hurrying()) return false;
    const WatchControl::TimePoint at = waiter.now();
    if (control.game_time(at) >= due) return true;
    // Paused: until the player's next key, which the waiter reads.
    waiter.wait(control.real_time_at(due, at));
  }
}

std::optional<Key> WatchKeyboard::read_key() {
  if (next_ == keys_.size() || control_.stopped()) return std::nullopt;
  const WatchControl::Microseconds due = previous_ + std::chrono::milliseconds(gaps_ms_[next_]);
  wait_for_game_time(control_, waiter_, due);
  // Stopped while waiting: the key is not typed.
  if (control_.stopped()) return std::nullopt;
  // Typed at its time, or later when the game was busy meanwhile: the next
  // key's time counts from now, as the recorded one counted from when the
  // game read this one.
  const WatchControl::Microseconds typed = control_.game_time(waiter_.now());
  previous_ = control_.skipping() ? typed : std::max(due, typed);
  return keys_[next_++];
}

TimeOfDay WatchClock::time_of_day() {
  if (times_.empty()) return TimeOfDay{12, 0, 0, 0};
  const TimeOfDay time = times_[std::min(next_time_, times_.size() - 1)];
  if (next_time_ < times_.size()) ++next_time_;
  return time;
}

void WatchClock::wait(std::chrono::microseconds duration) {
  if (duration.count() <= 0) return;
  wait_for_game_time(control_, waiter_, control_.game_time(waiter_.now()) + duration);
}

void WatchSpeaker::attach(SoundSource* source) {
  paced_.set_source(source);
  speaker_.attach(source == nullptr ? nullptr : &paced_);
}

std::optional<SoundEntry> WatchSpeaker::PacedSource::next_entry() {
  if (source_ == nullptr) return std::nullopt;
  if (control_.paused() && !control_.hurrying()) {
    own_rest_ = true;
    return SoundEntry{SoundEntry::Kind::Rest, kPauseRestTicks, 0};
  }
  own_rest_ = false;
  std::optional<SoundEntry> entry = source_->next_entry();
  if (!entry) return entry;
  if (control_.hurrying()) {
    // Taken at once and silent: the tune is skipped, the queue drained. Its
    // one tick stands for the whole entry when the speaker reports it left.
    quarters_ = static_cast<int>(std::max<std::uint32_t>(entry->ticks, 1) * 4);
    return SoundEntry{SoundEntry::Kind::Rest, 1, 0};
  }
  quarters_ = control_.speed_quarters();
  entry->ticks = std::max<std::uint32_t>(
      1, static_cast<std::uint32_t>((static_cast<std::uint64_t>(entry->ticks) * 4 + quarters_ / 2) /
                                    static_cast<std::uint64_t>(quarters_)));
  return entry;
}

void WatchSpeaker::PacedSource::entry_progress(std::uint32_t ticks_left) {
  if (source_ == nullptr || own_rest_) return;
  // Back in the queue's own ticks.
  source_->entry_progress(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks_left) * static_cast<std::uint64_t>(quarters_) / 4));
}

void WatchSpeaker::PacedSource::drop_all() {
  if (source_ != nullptr) source_->drop_all();
}

void WatchSpeaker::PacedSource::wait_until_played() {
  if (source_ != nullptr) source_->wait_until_played();
}

}  // namespace drovak
