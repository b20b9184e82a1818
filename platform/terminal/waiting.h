#pragma once
// A wait that keeps the display alive (blinking, resizes) while the game sleeps.

#include <chrono>

namespace drovak {

class Waiting {
 public:
  virtual ~Waiting() = default;
  virtual void wait_until(std::chrono::steady_clock::time_point deadline) = 0;
};

}  // namespace drovak
