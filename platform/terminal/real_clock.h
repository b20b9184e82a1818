#pragma once
// The clock of the game itself: the local time and the PC timer's tick count,
// and waits that really take their time, all in the one wait of the game's
// thread (the terminal session's, which keeps the screen alive meanwhile).

#include <chrono>
#include <cstdint>

#include "platform/clock.h"

namespace drovak {

class RealClock final : public Clock {
 public:
  explicit RealClock(Waiter& waiter) : waiter_(waiter) {}

  std::uint8_t tick_byte() override;
  TimeOfDay time_of_day() override;
  void wait(std::chrono::microseconds duration) override;
  Waiter& waiter() override { return waiter_; }

 private:
  Waiter& waiter_;
};

}  // namespace drovak
