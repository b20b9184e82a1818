#pragma once
// A clock whose time stands still: a fixed timer tick byte (the random seed),
// the times of day given, and waits that return at once. It only adds up how
// long the program asked to wait, so a replay can tell how long it would run.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/clock.h"

namespace drovak {

class VirtualClock final : public Clock {
 public:
  VirtualClock(std::uint8_t tick_byte, TimeOfDay time) : tick_byte_(tick_byte), times_{time} {}
  // The times of day in the order the program reads them, as a recorded game
  // read them; the last one is read again once they are used up, and
  // 12:00:00.00 when there is none.
  VirtualClock(std::uint8_t tick_byte, std::vector<TimeOfDay> times)
      : tick_byte_(tick_byte), times_(std::move(times)) {
    if (times_.empty()) times_.push_back(TimeOfDay{12, 0, 0, 0});
  }

  std::uint8_t tick_byte() override { return tick_byte_; }
  TimeOfDay time_of_day() override {
    const TimeOfDay time = times_[next_time_];
    if (next_time_ + 1 < times_.size()) ++next_time_;
    return time;
  }
  void wait(std::chrono::microseconds duration) override { waited_ += duration; }
  // A speaker on a thread of its own (a test's, a sound card's) still takes
  // real time: its progress is really waited for.
  Waiter& waiter() override { return waiter_; }

  std::chrono::microseconds waited() const { return waited_; }

 private:
  std::uint8_t tick_byte_;
  std::vector<TimeOfDay> times_;  // never empty
  std::size_t next_time_ = 0;
  std::chrono::microseconds waited_{0};
  ThreadWaiter waiter_;
};

}  // namespace drovak
