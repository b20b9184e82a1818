#pragma once
// One entry of the note queue, as the music player makes it and a speaker sounds it.

#include <cstdint>

namespace drovak {

// A tick of the music player is 2048 / 1193180 s.
inline constexpr std::uint32_t kTimerInputHz = 1193180;
inline constexpr std::uint32_t kTicksDivisor = 2048;

struct SoundEntry {
  enum class Kind : std::uint8_t {
    Note,  // a tone entry that sounds at hz
    Rest,  // a silent tone entry (P, N0)
    Gap,   // the silent tail of a normal or staccato note
  };
  Kind kind = Kind::Rest;
  std::uint32_t ticks = 0;  // 1..65535
  std::uint32_t hz = 0;     // for Kind::Note: the note's frequency before the timer divisor
  friend bool operator==(const SoundEntry&, const SoundEntry&) = default;
};

}  // namespace drovak
