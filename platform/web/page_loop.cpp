/*
 * Runs the pump, tests a condition and sleeps in the browser, in turn, until the condition holds
 * or the deadline passes; a Waiter's wait is the same loop with woken_ as its condition.
 */
#include "platform/web/page_loop.h"

#include <algorithm>

#include "platform/web/page.h"

namespace drovak {

std::optional<double> PageLoop::pump() { return pump_ ? pump_() : std::nullopt; }

void PageLoop::wait_until(const std::function<bool()>& ready, std::optional<double> deadline_ms) {
  for (;;) {
    // The pump goes first because it can make ready() true itself, as when a chunk is rendered for
    // play_on.
    const std::optional<double> pump_in = pump();
    if (ready()) return;
    const double now = drovak_page_now();
    if (deadline_ms && now >= *deadline_ms) return;
    std::optional<double> sleep;
    if (deadline_ms) sleep = *deadline_ms - now;
    // The nearer time wins: a deadline 50 ms off and a pump due in 20 sleep 20.
    if (pump_in) sleep = sleep ? std::min(*sleep, *pump_in) : *pump_in;
    drovak_page_sleep(sleep ? std::max(0.0, *sleep) : -1.0);
  }
}

void PageLoop::wait(std::optional<TimePoint> deadline) {
  std::optional<double> deadline_ms;
  if (deadline) {
    // The steady clock and the page's clock are both performance.now() in a
    // browser; only their origins differ.
    const auto left = std::chrono::duration<double, std::milli>(*deadline - std::chrono::steady_clock::now());
    deadline_ms = drovak_page_now() + left.count();
  }
  wait_until([this] { return woken_; }, deadline_ms);
  // Cleared only on the way out, so a wake() from before the wait still ends it.
  woken_ = false;
}

}  // namespace drovak
