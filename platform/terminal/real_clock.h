#pragma once
// The clock of the game itself: the local time and the PC timer's tick count,
// and waits that really take their time.

#include <chrono>
#include <cstdint>

#include "platform/clock.h"
#include "platform/terminal/waiting.h"

namespace drovak {

class RealClock final : public Clock {
 public:
  // waiting, when given, keeps the display alive during waits.
  explicit RealClock(Waiting* waiting = nullptr) : waiting_(waiting) {}

  std::uint8_t tick_byte() override;
  TimeOfDay time_of_day() override;
  void wait(std::chrono::microseconds duration) override;

 private:
  Waiting* waiting_;
};

// The low byte of the count of timer ticks (1193180 / 65536 Hz, about 18.2065)
// since midnight, at that many microseconds after it.
std::uint8_t tick_byte_at(std::int64_t microseconds_since_midnight);

}  // namespace drovak
