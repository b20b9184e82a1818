#pragma once
// The seam to time: the timer tick byte, the time of day and the program's waiting.

#include <chrono>
#include <cstdint>

#include "platform/pc_timer.h"
#include "platform/waiter.h"

namespace drovak {

struct TimeOfDay {
  int hour = 0;        // 0..23
  int minute = 0;      // 0..59
  int second = 0;      // 0..59
  int hundredths = 0;  // 0..99
};

class Clock {
 public:
  virtual ~Clock() = default;

  // The low byte of the count of 18.2065 Hz timer ticks since local midnight.
  virtual std::uint8_t tick_byte() = 0;

  virtual TimeOfDay time_of_day() = 0;

  // Waits that long: really on the game's clock, not at all on a virtual one.
  virtual void wait(std::chrono::microseconds duration) = 0;

  // The game thread's one wait, for the waits that are not a stretch of time
  // of the game's own: a speaker's progress on a thread of its own.
  virtual Waiter& waiter() = 0;
};

// The low byte of the count of timer ticks (1193180 / 65536 Hz, about 18.2065)
// since midnight, at that many microseconds after it.
constexpr std::uint8_t tick_byte_at(std::int64_t microseconds_since_midnight) {
  // At most 86400e6 us times 1193180 stays well inside 64 bits.
  const std::int64_t ticks =
      microseconds_since_midnight * kTimerInputHz / (std::int64_t{kCountsPerClockTick} * 1'000'000);
  return static_cast<std::uint8_t>(ticks & 0xFF);
}

}  // namespace drovak
