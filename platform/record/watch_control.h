#pragma once
// What the player watching a record asks for: pause, speed, a skip to the
// next input wait, the end. It keeps the watched game's own time, which runs
// at the chosen speed and stands still while paused: the record's keys are
// typed, the pauses waited and the tunes played by that time, so a speed or
// a pause holds for all of them alike.
//
// The state is read from a sound card's thread too (the tunes' pace), hence
// atomics; it is changed on the game's thread only.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/keyboard.h"

namespace drovak {

enum class WatchCommand { PauseOrResume, Faster, Slower, Skip, Stop };

// The player's key while watching: Space, + and -, Right, q or Esc.
std::optional<WatchCommand> watch_command_for(Key key);

class WatchControl {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Microseconds = std::chrono::microseconds;

  // The speeds in quarters of the recorded one: 1/4x to 16x.
  static constexpr int kSlowestQuarters = 1;
  static constexpr int kFastestQuarters = 64;

  explicit WatchControl(TimePoint start) : base_real_(start) {}

  void apply(WatchCommand command, TimePoint now);

  // The game reached an input wait: a skip ends there.
  void reached_input_wait() { skipping_ = false; }

  bool paused() const { return paused_; }
  bool skipping() const { return skipping_; }
  bool stopped() const { return stopped_; }
  // Waits end at once: the game runs on to the next input wait, or to its end.
  bool hurrying() const { return skipping_ || stopped_; }
  int speed_quarters() const { return quarters_; }

  // The watched game's time since the start, at `now`.
  Microseconds game_time(TimePoint now) const;
  // When the game's time will reach `game` at the present speed; nothing
  // while paused (it will not, until resumed).
  std::optional<TimePoint> real_time_at(Microseconds game, TimePoint now) const;

  // "1/4x", "1/2x", "1x", "2x" ... "16x".
  std::string speed_text() const;

 private:
  void rebase(TimePoint now);

  // The game's time was base_game_ at base_real_, and runs on from there.
  Microseconds base_game_{0};
  TimePoint base_real_;
  std::atomic<int> quarters_{4};
  std::atomic<bool> paused_{false};
  std::atomic<bool> skipping_{false};
  std::atomic<bool> stopped_{false};
};

}  // namespace drovak
