// Prints what the real clock reads now: its tick byte and its time of day,
// "TICK HH:MM:SS.CC", for the clock's test to run under a fixed fake time.

#include <cstdio>

#include "platform/terminal/real_clock.h"

int main() {
  drovak::ThreadWaiter waiter;
  drovak::RealClock clock{waiter};
  const int tick = clock.tick_byte();
  const drovak::TimeOfDay time = clock.time_of_day();
  std::printf("%d %02d:%02d:%02d.%02d\n", tick, time.hour, time.minute, time.second, time.hundredths);
  return 0;
}
