#pragma once
// A clock whose time stands still: a fixed timer tick byte (the random seed),
// a fixed time of day, and waits that return at once. It only adds up how
// long the program asked to wait, so a replay can tell how long it would run.

#include <chrono>
#include <cstdint>

#include "platform/clock.h"

namespace drovak {

class VirtualClock final : public Clock {
 public:
  VirtualClock(std::uint8_t tick_byte, TimeOfDay time) : tick_byte_(tick_byte), time_(time) {}

  std::uint8_t tick_byte() override { return tick_byte_; }
  TimeOfDay time_of_day() override { return time_; }
  void wait(std::chrono::microseconds duration) override { waited_ += duration; }

  std::chrono::microseconds waited() const { return waited_; }

 private:
  std::uint8_t tick_byte_;
  TimeOfDay time_;
  std::chrono::microseconds waited_{0};
};

}  // namespace drovak
