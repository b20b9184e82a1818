#pragma once
// A platform for the music tests: a speaker stepped by ticks on the waiting
// thread (a virtual clock of its own), a trace that records the music events,
// scripted keys, a screenless display and no picture files.

#include <cstddef>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"
#include "platform/platform.h"
#include "tests/support/fake_platform.h"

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

struct MusicEvent {
  std::string text;
  MusicMode mode;
  std::vector<SoundEntry> entries;
};

class MusicTrace final : public Trace {
 public:
  void music_played(std::string_view text, MusicMode mode,
                    std::span<const SoundEntry> entries) override {
    events.push_back({std::string(text), mode, {entries.begin(), entries.end()}});
  }
  std::vector<MusicEvent> events;
};

// A clock that stands still, whose one wait is the test's: a virtual time
// the speaker's progress moves on.
class ClockOnWaiter final : public Clock {
 public:
  explicit ClockOnWaiter(Waiter& waiter) : waiter_(waiter) {}
  std::uint8_t tick_byte() override { return 0; }
  TimeOfDay time_of_day() override { return TimeOfDay{12, 0, 0, 0}; }
  void wait(std::chrono::microseconds /*duration*/) override {}
  Waiter& waiter() override { return waiter_; }

 private:
  Waiter& waiter_;
};

// The headless pieces around a speaker of the test's choice.
struct MusicPlatform {
  explicit MusicPlatform(Speaker& speaker, std::vector<Key> keys = {})
      : keyboard(std::move(keys)),
        platform{display, keyboard, clock, speaker, files, trace},
        console(platform) {}
  // The game thread's waits on the music in `waiter` instead of in real time.
  MusicPlatform(Speaker& speaker, Waiter& waiter)
      : keyboard(std::vector<Key>{}),
        clock_on_waiter(waiter),
        platform{display, keyboard, *clock_on_waiter, speaker, files, trace},
        console(platform) {}

  HeadlessDisplay display;
  ScriptedKeyboard keyboard;
  VirtualClock clock{0, TimeOfDay{12, 0, 0, 0}};
  std::optional<ClockOnWaiter> clock_on_waiter;
  MemoryFiles files;  // none held
  MusicTrace trace;
  Platform platform;
  Console console;
};

}  // namespace drovak::testing
