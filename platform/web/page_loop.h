#pragma once
// The one wait of the browser build. The game code is synchronous: every
// wait of it (a key, a pause, the note queue) comes here and yields to the
// browser (Asyncify) until what it waits for has happened, so the page stays
// responsive and an idle page sleeps. On each wake the audio is kept fed.

#include <functional>
#include <optional>

#include "platform/waiter.h"

namespace drovak {

// It is the platform's Waiter too: a wait there ends at its deadline or once
// woken, like any other wait of the page.
class PageLoop final : public Waiter {
 public:
  // Work to do on every wake: returns how many milliseconds may pass before
  // it must run again, or nothing when it needs no timer.
  using Pump = std::function<std::optional<double>()>;
  void set_pump(Pump pump) { pump_ = std::move(pump); }

  // Returns once ready() holds, or once the page clock reaches deadline_ms.
  void wait_until(const std::function<bool()>& ready, std::optional<double> deadline_ms = std::nullopt);

  // Runs the pump once, without waiting.
  std::optional<double> pump();

  // Waiter.
  void wait(std::optional<TimePoint> deadline) override;
  void wake() override { woken_ = true; }

 private:
  Pump pump_;
  bool woken_ = false;
};

}  // namespace drovak
