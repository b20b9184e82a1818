#pragma once
// Measurements on rendered PCM, as one would take them on a recording.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace drovak::testing {

// The frequency from rising zero crossings, interpolated between samples, with
// hysteresis so that the filters' ripple near zero counts no extra crossing.
inline double measured_hz(const std::vector<float>& pcm, std::size_t from, std::size_t to, int rate) {
  float peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(pcm[i]));
  const float armed_below = -0.3F * peak;
  bool armed = false;
  std::vector<double> crossings;
  for (std::size_t i = from + 1; i < to; ++i) {
    if (pcm[i] < armed_below) armed = true;
    if (armed && pcm[i - 1] < 0 && pcm[i] >= 0) {
      crossings.push_back(static_cast<double>(i - 1) + pcm[i - 1] / (pcm[i - 1] - pcm[i]));
      armed = false;
    }
  }
  if (crossings.size() < 3) return 0;
  return (static_cast<double>(crossings.size()) - 1) * rate / (crossings.back() - crossings.front());
}

}  // namespace drovak::testing
