// A speaker that sounds nothing but takes each entry for its real duration, so
// the game waits for a tune as long as a sounding speaker would make it wait.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio/speakers.h"

namespace drovak {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The time of a number of ticks, exact to the nanosecond however long the run.
std::chrono::nanoseconds ticks_duration(std::uint64_t ticks) {
  const std::uint64_t counts = ticks * kTicksDivisor;
  const std::uint64_t seconds = counts / kTimerInputHz;
  const std::uint64_t rest = counts % kTimerInputHz;
  return std::chrono::nanoseconds(seconds * 1'000'000'000ULL +
                                  rest * 1'000'000'000ULL / kTimerInputHz);
}

class SilentSpeaker final : public Speaker {
 public:
  SilentSpeaker() : thread_([this] { run(); }) {}

  ~SilentSpeaker() override {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  void attach(SoundSource* source) override {
    std::lock_guard lock(mutex_);
    source_ = source;
    interrupt();
  }

  void start() override {
    {
      std::lock_guard lock(mutex_);
      started_ = true;
    }
    changed_.notify_all();
  }

  bool has_own_clock() const override { return true; }

  void bell() override {
    SoundSource* source = nullptr;
    {
      std::lock_guard lock(mutex_);
      source = source_;
    }
    // The bell itself is silent; it only waits for a background tune.
    if (source != nullptr) source->wait_until_played();
  }

  void silence() override {
    std::lock_guard lock(mutex_);
    if (source_ != nullptr) source_->drop_all();
    interrupt();
  }

 private:
  // The entry being timed is abandoned; the thread looks at the queue again.
  void interrupt() {
    ++generation_;
    playing_ = false;
    changed_.notify_all();
  }

  // Waits until `when`; false when interrupted or told to quit before it.
  bool sleep_until(std::unique_lock<std::mutex>& lock, SteadyClock::time_point when,
                   std::uint64_t generation) {
    changed_.wait_until(lock, when, [&] { return quit_ || generation_ != generation; });
    return !quit_ && generation_ == generation;
  }

  void run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
      if (source_ == nullptr || !started_) {
        changed_.wait(lock);
        continue;
      }
      const auto entry = source_->next_entry();
      if (!entry) {
        started_ = false;
        playing_ = false;
        continue;
      }
      // Back-to-back entries follow on from the last one's end, not from
      // whenever the thread woke, so a tune never drifts.
      if (!playing_) {
        origin_ = SteadyClock::now();
        elapsed_ticks_ = 0;
        playing_ = true;
      }
      const std::uint64_t generation = generation_;
      const std::uint64_t end_ticks = elapsed_ticks_ + entry->ticks;
      // One tick before the end the game may queue the next text in time.
      if (entry->ticks > 1) {
        if (!sleep_until(lock, origin_ + ticks_duration(end_ticks - 1), generation)) continue;
        source_->entry_progress(1);
      }
      if (!sleep_until(lock, origin_ + ticks_duration(end_ticks), generation)) continue;
      source_->entry_progress(0);
      elapsed_ticks_ = end_ticks;
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  SoundSource* source_ = nullptr;
  bool started_ = false;
  bool quit_ = false;
  bool playing_ = false;
  std::uint64_t generation_ = 0;
  SteadyClock::time_point origin_{};
  std::uint64_t elapsed_ticks_ = 0;
  std::thread thread_;  // last: it starts once everything above is set up
};

}  // namespace

std::unique_ptr<Speaker> make_silent_speaker() { return std::make_unique<SilentSpeaker>(); }

}  // namespace drovak
