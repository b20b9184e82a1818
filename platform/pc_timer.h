#pragma once
// The PC's timer chip: the time of day's ticks and the speaker's notes both
// count its input clock.

#include <cstdint>

namespace drovak {

inline constexpr std::uint32_t kTimerInputHz = 1193180;

// The time of day's timer ticks once every this many counts (about 18.2065 Hz).
inline constexpr std::uint32_t kCountsPerClockTick = 65536;

}  // namespace drovak
