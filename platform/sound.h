#pragma once
// One entry of the note queue, as the music player makes it and a speaker sounds it.

#include <cstdint>

#include "platform/pc_timer.h"

namespace drovak {

// A tick of the music player is 2048 / 1193180 s.
inline constexpr std::uint32_t kTicksDivisor = 2048;

struct SoundEntry {
  enum class Kind : std::uint8_t {
    Note,  // a tone entry that sounds at hz
    Rest,  // a silent tone entry (P, N0)
    Gap,   // the silent tail of a normal or staccato note
  };
  Kind kind = Kind::Rest;
  std::uint32_t ticks = 0;  // 1..65535
  std::uint32_t hz = 0;     // for Kind::Note: the note's frequency before the timer divisor
  friend bool operator==(const SoundEntry&, const SoundEntry&) = default;
};

// The speaker's timer counts down from this divisor, so a note of hz sounds at
// kTimerInputHz / divisor, not exactly at hz (1047 Hz comes out as 1046.6 Hz).
constexpr std::uint32_t timer_divisor(std::uint32_t hz) { return hz == 0 ? 0 : kTimerInputHz / hz; }

constexpr double sounded_hz(std::uint32_t hz) {
  const std::uint32_t divisor = timer_divisor(hz);
  return divisor == 0 ? 0.0 : static_cast<double>(kTimerInputHz) / divisor;
}

// Seconds of sound in a number of ticks.
constexpr double ticks_to_seconds(std::uint64_t ticks) {
  return static_cast<double>(ticks) * kTicksDivisor / kTimerInputHz;
}

}  // namespace drovak
