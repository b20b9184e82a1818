// A speaker that sounds nothing but takes each entry for its real duration, so
// the game waits for a tune as long as a sounding speaker would make it wait.
// It has no thread of its own: it plays on when the game waits on the queue,
// in the game thread's one wait, catching up with the time that passed since,
// and catches up without waiting whenever the game adds to the queue.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/audio/speakers.h"

namespace drovak {
namespace {

using TimePoint = Waiter::TimePoint;

// A text queued this soon after the entry before it ended still follows it
// back to back, as on a sound card, which renders a buffer (64 ms) ahead of
// what is heard; only a longer pause stops the player.
constexpr std::chrono::milliseconds kQueueingSlack{64};

// The time of a number of ticks, exact to the nanosecond however long the run.
std::chrono::nanoseconds ticks_duration(std::uint64_t ticks) {
  const std::uint64_t counts = ticks * kTicksDivisor;
  const std::uint64_t seconds = counts / kTimerInputHz;
  const std::uint64_t rest = counts % kTimerInputHz;
  return std::chrono::nanoseconds(seconds * 1'000'000'000ULL + rest * 1'000'000'000ULL / kTimerInputHz);
}

class SilentSpeaker final : public Speaker {
 public:
  explicit SilentSpeaker(Waiter& waiter) : waiter_(waiter) {}

  void attach(SoundSource* source) override {
    source_ = source;
    stop();
  }

  bool play_on() override {
    const Step step = next_step(std::chrono::nanoseconds{0});
    if (step == Step::NotYet) waiter_.wait(due_);
    return step != Step::Nothing;
  }

  void catch_up() override {
    while (next_step(kQueueingSlack) == Step::Taken) {
    }
  }

  // The bell itself is silent; it only waits for a background tune.
  void bell() override {
    if (source_ != nullptr) source_->wait_until_played();
  }

  void silence() override {
    if (source_ != nullptr) source_->drop_all();
    stop();
  }

 private:
  enum class Step {
    Taken,    // one step taken
    NotYet,   // the next step is due at due_
    Nothing,  // nothing to play: the player has stopped
  };

  // Each step is one of: take the next entry, report its last tick, report
  // its end; a step is taken once its time has come, `late` after it is due.
  Step next_step(std::chrono::nanoseconds late) {
    if (source_ == nullptr) return Step::Nothing;
    if (!entry_) {
      entry_ = source_->next_entry();
      if (!entry_) {
        stop();
        return Step::Nothing;
      }
      // Back-to-back entries follow on from the last one's end, not from
      // whenever the game looked, so a tune never drifts.
      if (!playing_) {
        origin_ = waiter_.now();
        elapsed_ticks_ = 0;
        playing_ = true;
      }
      last_tick_reported_ = entry_->ticks <= 1;
      return Step::Taken;
    }
    const std::uint64_t end_ticks = elapsed_ticks_ + entry_->ticks;
    // One tick before the end the game may queue the next text in time.
    const std::uint64_t next_ticks = last_tick_reported_ ? end_ticks : end_ticks - 1;
    due_ = origin_ + ticks_duration(next_ticks);
    if (waiter_.now() < due_ + late) return Step::NotYet;
    if (!last_tick_reported_) {
      last_tick_reported_ = true;
      source_->entry_progress(1);
      return Step::Taken;
    }
    source_->entry_progress(0);
    elapsed_ticks_ = end_ticks;
    entry_.reset();
    return Step::Taken;
  }

  void stop() {
    entry_.reset();
    playing_ = false;
  }

  Waiter& waiter_;
  SoundSource* source_ = nullptr;
  std::optional<SoundEntry> entry_;  // the entry being timed
  bool last_tick_reported_ = false;
  bool playing_ = false;  // entries follow back to back from origin_
  TimePoint origin_{};
  std::uint64_t elapsed_ticks_ = 0;  // from origin_ to the start of entry_
  TimePoint due_{};                  // when the next step is due, once NotYet
};

}  // namespace

std::unique_ptr<Speaker> make_silent_speaker(Waiter& waiter) { return std::make_unique<SilentSpeaker>(waiter); }

}  // namespace drovak
