#pragma once
// The game's random-number generator: a 24-bit linear congruential state.

#include <cstdint>

namespace drovak {

class Random {
 public:
  // Next value, uniform in [0, 1) and exact in single precision (RND).
  float random_unit();
  // Bits 8..23 of the state become the top two 16-bit words of n's double bit pattern XORed.
  void seed_random(double n);

  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = 0x050000;
};

}  // namespace drovak
