#include "platform/terminal/real_clock.h"

#include <ctime>

namespace drovak {
namespace {

struct LocalNow {
  std::tm fields{};
  long nanoseconds = 0;
};

LocalNow local_now() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  LocalNow local;
  localtime_r(&now.tv_sec, &local.fields);
  local.nanoseconds = now.tv_nsec;
  return local;
}

}  // namespace

std::uint8_t RealClock::tick_byte() {
  LocalNow now = local_now();
  std::int64_t seconds = now.fields.tm_hour * 3600 + now.fields.tm_min * 60 + now.fields.tm_sec;
  return tick_byte_at(seconds * 1'000'000 + now.nanoseconds / 1000);
}

TimeOfDay RealClock::time_of_day() {
  LocalNow now = local_now();
  // A leap second (tm_sec 60) is shown as the last second of its minute.
  return TimeOfDay{now.fields.tm_hour, now.fields.tm_min, now.fields.tm_sec > 59 ? 59 : now.fields.tm_sec,
                   static_cast<int>(now.nanoseconds / 10'000'000)};
}

void RealClock::wait(std::chrono::microseconds duration) {
  if (duration.count() <= 0) return;
  const auto deadline = std::chrono::steady_clock::now() + duration;
  // A wake (a speaker's progress) ends the waiter's wait early; the pause goes
  // on, unless nobody is there to wait for any more.
  while (std::chrono::steady_clock::now() < deadline && !waiter_.gone()) waiter_.wait(deadline);
}

}  // namespace drovak
