/*
 * Turns the control's state and a deadline, set by each speed change, into the bottom line's text;
 * text() clears the deadline once it has passed.
 */
#include "platform/record/watch_status.h"

namespace drovak {

void WatchStatus::applied(WatchCommand command, TimePoint now) {
  if (command == WatchCommand::Faster || command == WatchCommand::Slower) speed_shown_until_ = now + kSpeedShown;
}

std::optional<std::string> WatchStatus::text(const WatchControl& control, TimePoint now) {
  if (speed_shown_until_ && now >= *speed_shown_until_) speed_shown_until_.reset();
  // Pause comes first; a deadline still running shows its speed line after a resume.
  if (control.paused()) {
    return " Paused at " + control.speed_text() + "   Space resumes   + - speed   Right skips   q stops";
  }
  if (speed_shown_until_) {
    return " Speed " + control.speed_text() + "   + faster   - slower   Space pauses   Right skips   q stops";
  }
  return std::nullopt;
}

}  // namespace drovak
