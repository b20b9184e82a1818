#pragma once
// The visitor's local time, and waits that yield to the browser. On the test
// harness's virtual time a wait takes none.

#include "platform/clock.h"
#include "platform/web/page_loop.h"

namespace drovak {

class WebClock final : public Clock {
 public:
  explicit WebClock(PageLoop& loop) : loop_(loop) {}

  std::uint8_t tick_byte() override;
  TimeOfDay time_of_day() override;
  void wait(std::chrono::microseconds duration) override;
  Waiter& waiter() override { return loop_; }

 private:
  PageLoop& loop_;
};

}  // namespace drovak
