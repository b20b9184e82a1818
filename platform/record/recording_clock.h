#pragma once
// The clock the game reads, written down as it is read: the timer tick byte
// it seeds from and every time of day. Waits are only passed on.

#include <chrono>
#include <cstdint>

#include "platform/clock.h"
#include "platform/record/game_record.h"

namespace drovak {

class RecordingClock final : public Clock {
 public:
  RecordingClock(Clock& clock, RecordWriter& record) : clock_(clock), record_(record) {}

  std::uint8_t tick_byte() override;
  TimeOfDay time_of_day() override;
  void wait(std::chrono::microseconds duration) override { clock_.wait(duration); }
  Waiter& waiter() override { return clock_.waiter(); }

 private:
  Clock& clock_;
  RecordWriter& record_;
};

}  // namespace drovak
