/*
 * Steps a 24-bit state for each number drawn; reseeding replaces its upper 16 bits.
 */
#include "console/random.h"

#include <cstring>

namespace drovak {

namespace {
constexpr std::uint64_t kMultiplier = 0xFD43FD;
constexpr std::uint64_t kIncrement = 0xC39EC3;
constexpr std::uint32_t kStateMask = 0xFFFFFF;  // 24 bits
constexpr float kStateRange = 16777216.0F;      // 2^24
}  // namespace

float Random::random_unit() {
  // Both factors are below 2^24, so the 64-bit product cannot overflow before the mask.
  state_ = static_cast<std::uint32_t>((state_ * kMultiplier + kIncrement) & kStateMask);
  return static_cast<float>(state_) / kStateRange;
}

void Random::seed_random(double n) {
  // memcpy rather than std::bit_cast, which the browser build's library lacks.
  static_assert(sizeof(double) == sizeof(std::uint64_t));
  std::uint64_t bits = 0;
  std::memcpy(&bits, &n, sizeof bits);
  const auto high = static_cast<std::uint32_t>(bits >> 48) & 0xFFFF;
  const auto next = static_cast<std::uint32_t>(bits >> 32) & 0xFFFF;
  // The low byte survives, so the same n can start different sequences. From 0x050000, n = 1.0
  // gives 0x3FF000.
  state_ = (state_ & 0xFF) | ((high ^ next) << 8);
}

}  // namespace drovak
