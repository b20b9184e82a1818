/*
 * Takes the time of day from the page and turns a wait into a page loop wait with a deadline, or
 * into a single run of the pump on virtual time.
 */
#include "platform/web/web_clock.h"

#include "platform/web/page.h"

namespace drovak {
namespace {

struct LocalTime {
  int hour, minute, second, millisecond;
};

LocalTime local_time() {
  int fields[4] = {0, 0, 0, 0};
  drovak_page_local_time(fields);
  // A second above 59 is held at 59, so neither caller sees a 60.
  return {fields[0], fields[1], fields[2] > 59 ? 59 : fields[2], fields[3]};
}

}  // namespace

std::uint8_t WebClock::tick_byte() {
  const LocalTime t = local_time();
  const std::int64_t seconds = (t.hour * 60 + t.minute) * 60 + t.second;
  // Microseconds since midnight: 01:00:02.500 passes 3,602,500,000.
  return tick_byte_at(seconds * 1'000'000 + t.millisecond * 1000);
}

TimeOfDay WebClock::time_of_day() {
  const LocalTime t = local_time();
  return TimeOfDay{t.hour, t.minute, t.second, t.millisecond / 10};
}

void WebClock::wait(std::chrono::microseconds duration) {
  if (drovak_page_virtual_time() != 0) {
    loop_.pump();
    return;
  }
  const double deadline = drovak_page_now() + static_cast<double>(duration.count()) / 1000.0;
  // The condition never holds, so only the deadline ends this wait.
  loop_.wait_until([] { return false; }, deadline);
}

}  // namespace drovak
