#pragma once
// The game's two tunes with an idle spell between them: the title tune in the
// foreground, a while at a prompt during which nothing waits on the music,
// then the closing tune as the closing screen plays it, in the background.
// What a speaker makes of their time is measured on a virtual time of the
// test's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "console/music/music_player.h"
#include "platform/speaker.h"
#include "platform/waiter.h"
#include "game/screens/tunes.h"

namespace drovak::testing {

// The game thread's one wait on a virtual time: a wait with a deadline moves
// the time on to it, at once.
class VirtualTimeWaiter final : public Waiter {
 public:
  void wait(std::optional<TimePoint> deadline) override {
    if (std::exchange(woken_, false)) return;
    if (!deadline) {
      ADD_FAILURE() << "a wait without a deadline, which nothing on a virtual time can end";
      return;
    }
    now_ = std::max(now_, *deadline);
  }
  void wake() override { woken_ = true; }
  TimePoint now() const override { return now_; }

  // Time going by while nobody waits on the music (the game at a prompt).
  void pass(std::chrono::nanoseconds idle) { now_ += idle; }

 private:
  TimePoint now_{};
  bool woken_ = false;
};

inline double seconds_between(Waiter::TimePoint from, Waiter::TimePoint to) {
  return std::chrono::duration<double>(to - from).count();
}

// Forwards to a speaker and notes, on the waiter's time, when each entry
// is taken from the queue.
class TakenAt final : public Speaker, public SoundSource {
 public:
  TakenAt(Speaker& speaker, const Waiter& waiter) : speaker_(speaker), waiter_(waiter) {}

  void attach(SoundSource* source) override {
    source_ = source;
    speaker_.attach(source != nullptr ? this : nullptr);
  }
  void start() override { speaker_.start(); }
  bool has_own_clock() const override { return speaker_.has_own_clock(); }
  bool play_on() override { return speaker_.play_on(); }
  void catch_up() override { speaker_.catch_up(); }
  void bell() override { speaker_.bell(); }
  void silence() override { speaker_.silence(); }

  std::optional<SoundEntry> next_entry() override {
    auto entry = source_->next_entry();
    if (entry) taken.push_back(waiter_.now());
    return entry;
  }
  void entry_progress(std::uint32_t ticks_left) override { source_->entry_progress(ticks_left); }
  void drop_all() override { source_->drop_all(); }
  void wait_until_played() override { source_->wait_until_played(); }

  std::vector<Waiter::TimePoint> taken;  // one for each entry taken, in order

 private:
  Speaker& speaker_;
  const Waiter& waiter_;
  SoundSource* source_ = nullptr;
};

// The idle spells a player may leave between the title and the closing tune:
// none, about a game's length, four minutes at a prompt.
inline constexpr std::chrono::seconds kIdleSpells[] = {std::chrono::seconds{0}, std::chrono::seconds{40},
                                                       std::chrono::seconds{240}};

// The closing tune is 39641 ticks: 68.04 s.
inline constexpr double kClosingTuneSeconds = 39641.0 * kTicksDivisor / kTimerInputHz;

// What the test sees of the closing tune around its texts.
struct ClosingMarks {
  std::function<void()> started;  // before its first text
  std::function<void()> queued;   // once its last text has returned
};

// The title tune, `idle`, then the closing tune, and a rest in the foreground
// that lets the closing tune end.
inline void play_title_idle_closing(MusicPlayer& music, const std::function<void()>& idle, const ClosingMarks& marks) {
  for (std::string_view text : kThemeTune) music.play_music(text);
  idle();
  marks.started();
  for (std::string_view text : ClosingTune::kInOrder) music.play_music(text);
  marks.queued();
  music.play_music("MF P64");
}

}  // namespace drovak::testing
