/*
 * Each reading is taken once from the wrapped clock, recorded, and returned unchanged, so record
 * and game hold the same value.
 */
#include "platform/record/recording_clock.h"

namespace drovak {

std::uint8_t RecordingClock::tick_byte() {
  const std::uint8_t tick = clock_.tick_byte();
  record_.seed(tick);
  return tick;
}

TimeOfDay RecordingClock::time_of_day() {
  const TimeOfDay time = clock_.time_of_day();
  record_.time(time);
  return time;
}

}  // namespace drovak
