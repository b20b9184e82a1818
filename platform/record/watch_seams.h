#pragma once
// A recorded game watched: the game's own code on the record's keyboard and
// clock, behind the same seams as a game played, paced by the watched game's
// time (WatchControl). Every wait goes to one Waiter, the watching one, which
// reads the player's keys between the record's; a wait may end early, and
// each looks again at what it waits for.
//
//   WatchKeyboard  the record's keys, each typed its recorded time after the
//                  one before it (later when the game was busy meanwhile)
//   WatchClock     the record's seed and times of day; pauses in game time
//   WatchSpeaker   a speaker whose tunes play in game time: faster or slower
//                  (their pitch kept), held while paused, hurried through on a skip
//   WatchTrace     tells the control where the input waits are, for skipping

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/record/game_record.h"
#include "platform/record/watch_control.h"
#include "platform/sound_source.h"
#include "platform/speaker.h"
#include "platform/trace.h"
#include "platform/waiter.h"

namespace drovak {

// Waits until the watched game's time reaches `due`, or the game hurries (a
// skip, the end), in the waiter's time. False when it hurried.
bool wait_for_game_time(WatchControl& control, Waiter& waiter, WatchControl::Microseconds due);

class WatchKeyboard final : public Keyboard {
 public:
  WatchKeyboard(const GameRecord& record, WatchControl& control, Waiter& waiter)
      : keys_(record.keys), gaps_ms_(record.key_gaps_ms), control_(control), waiter_(waiter) {}

  // The next key of the record in its time; nothing once the record's keys
  // are used up or the player stopped watching.
  std::optional<Key> read_key() override;
  // The record holds only keys the game read: none were typed ahead.
  void discard_typed() override {}

  std::size_t keys_read() const { return next_; }

 private:
  std::vector<Key> keys_;
  std::vector<std::uint32_t> gaps_ms_;
  WatchControl& control_;
  Waiter& waiter_;
  std::size_t next_ = 0;
  WatchControl::Microseconds previous_{0};  // the game time the last key was typed
};

class WatchClock final : public Clock {
 public:
  WatchClock(const GameRecord& record, WatchControl& control, Waiter& waiter)
      : seed_(record.seed.value_or(0)), times_(record.times), control_(control), waiter_(waiter) {}

  std::uint8_t tick_byte() override { return seed_; }
  // The record's times of day in order, the last again once used up.
  TimeOfDay time_of_day() override;
  void wait(std::chrono::microseconds duration) override;
  Waiter& waiter() override { return waiter_; }

 private:
  std::uint8_t seed_;
  std::vector<TimeOfDay> times_;
  std::size_t next_time_ = 0;
  WatchControl& control_;
  Waiter& waiter_;
};

class WatchSpeaker final : public Speaker {
 public:
  WatchSpeaker(Speaker& speaker, const WatchControl& control) : speaker_(speaker), paced_(control) {}

  void attach(SoundSource* source) override;
  void start() override { speaker_.start(); }
  bool has_own_clock() const override { return speaker_.has_own_clock(); }
  bool play_on() override { return speaker_.play_on(); }
  void bell() override { speaker_.bell(); }
  void silence() override { speaker_.silence(); }

  // The note queue as the speaker takes it: each entry's length in game
  // time; while paused, rests of the speaker's own, the queue left as it is;
  // while hurrying, each entry a silent tick.
  class PacedSource final : public SoundSource {
   public:
    explicit PacedSource(const WatchControl& control) : control_(control) {}
    void set_source(SoundSource* source) { source_ = source; }

    std::optional<SoundEntry> next_entry() override;
    void entry_progress(std::uint32_t ticks_left) override;
    void drop_all() override;
    void wait_until_played() override;

   private:
    const WatchControl& control_;
    SoundSource* source_ = nullptr;
    int quarters_ = 4;       // of the entry being played
    bool own_rest_ = false;  // the entry being played is a pause's, not the queue's
  };

 private:
  Speaker& speaker_;
  PacedSource paced_;
};

// The length of each rest a paused tune plays instead of its notes: about a
// tenth of a second, so a resume is heard at once and a pause costs few wake-ups.
inline constexpr std::uint32_t kPauseRestTicks = 64;

class WatchTrace final : public ForwardingTrace {
 public:
  WatchTrace(Trace& trace, WatchControl& control) : ForwardingTrace(trace), control_(control) {}

  void input_started(InputKind kind, const ScreenView& view) override {
    control_.reached_input_wait();
    trace_.input_started(kind, view);
  }

 private:
  WatchControl& control_;
};

}  // namespace drovak
