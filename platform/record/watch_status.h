#pragma once
// What watching says on the bottom line over the game's: while paused, that
// it is, at what speed, and the keys; for a moment after each change of
// speed, the speed and the keys; else nothing, and the game's own line shows.
// The terminal's watching and the page's say it alike.

#include <chrono>
#include <optional>
#include <string>

#include "platform/record/watch_control.h"

namespace drovak {

class WatchStatus {
 public:
  using TimePoint = WatchControl::TimePoint;
  // How long a change of speed stays shown.
  static constexpr std::chrono::milliseconds kSpeedShown{1500};

  // The player's command, applied to the control at `now`.
  void applied(WatchCommand command, TimePoint now);
  // The bottom line at `now`; nothing: the game's own.
  std::optional<std::string> text(const WatchControl& control, TimePoint now);
  // When the text changes by itself (the speed no longer shown): the waits
  // end then, so that the game's line comes back in time.
  std::optional<TimePoint> changes_at() const { return speed_shown_until_; }

 private:
  std::optional<TimePoint> speed_shown_until_;
};

}  // namespace drovak
