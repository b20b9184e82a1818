#pragma once
// A clock whose time stands still: a fixed timer tick byte (the random seed),
// the times of day given, and waits that return at once. It only adds up how
// long the program asked to wait, so a replay can tell how long it would run.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/one_by_one.h"

namespace drovak {

class VirtualClock final : public Clock {
 public:
  VirtualClock(std::uint8_t tick_byte, TimeOfDay time) : VirtualClock(tick_byte, std::vector<TimeOfDay>{time}) {}
  // The times of day in the order the program reads them, as a recorded game
  // read them; the last one is read again once they are used up, and
  // 12:00:00.00 when there is none.
  VirtualClock(std::uint8_t tick_byte, std::vector<TimeOfDay> times)
      : VirtualClock(tick_byte, one_by_one(std::move(times))) {}
  // The same, each time taken only when the program reads it.
  VirtualClock(std::uint8_t tick_byte, OneByOne<TimeOfDay> times) : tick_byte_(tick_byte), times_(std::move(times)) {}

  std::uint8_t tick_byte() override { return tick_byte_; }
  TimeOfDay time_of_day() override {
    if (!used_up_) {
      if (const auto next = times_()) {
        time_ = *next;
      } else {
        used_up_ = true;
      }
    }
    return time_;
  }
  void wait(std::chrono::microseconds duration) override { waited_ += duration; }
  // A speaker on a thread of its own (a test's, a sound card's) still takes
  // real time: its progress is really waited for.
  Waiter& waiter() override { return waiter_; }

  std::chrono::microseconds waited() const { return waited_; }

 private:
  std::uint8_t tick_byte_;
  OneByOne<TimeOfDay> times_;
  bool used_up_ = false;
  TimeOfDay time_{12, 0, 0, 0};  // the one read last
  std::chrono::microseconds waited_{0};
  ThreadWaiter waiter_;
};

}  // namespace drovak
