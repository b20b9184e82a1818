#pragma once
// A clock whose timer tick byte, read once as the game seeds its random
// numbers, is one the player chose (drovak --seed N, the page's ?seed=N):
// the same seed plays the same game. The time of day and the waits are the
// clock's own.

#include <chrono>
#include <cstdint>

#include "platform/clock.h"

namespace drovak {

class ChosenSeedClock final : public Clock {
 public:
  ChosenSeedClock(Clock& clock, std::uint8_t seed) : clock_(clock), seed_(seed) {}

  std::uint8_t tick_byte() override { return seed_; }
  TimeOfDay time_of_day() override { return clock_.time_of_day(); }
  void wait(std::chrono::microseconds duration) override { clock_.wait(duration); }
  Waiter& waiter() override { return clock_.waiter(); }

 private:
  Clock& clock_;
  std::uint8_t seed_;
};

}  // namespace drovak
