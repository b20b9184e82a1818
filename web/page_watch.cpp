/*
 * Plays a recorded game back on the page while the visitor pauses it, changes its speed, skips or
 * stops. watch_on_page wraps the page's back ends around one shared control and runs the ordinary
 * program on them. The waiter links that run to the page loop: it sleeps until the next deadline,
 * turns keys into commands and keeps the status line current. It holds the control and display
 * only between attach and detach.
 */
#include "web/page_watch.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/record/watch_seams.h"
#include "platform/web/page.h"
#include "screens/program.h"

namespace drovak {
namespace {

// How long a change of speed stays shown on the bottom line.
constexpr std::chrono::milliseconds kSpeedShown{1500};

}  // namespace

PageWatchWaiter::PageWatchWaiter(PageLoop& loop, bool virtual_time)
    : loop_(loop), virtual_time_(virtual_time), virtual_now_(std::chrono::steady_clock::now()) {}

void PageWatchWaiter::attach(WatchControl& control, WatchDisplay& display) {
  control_ = &control;
  display_ = &display;
  speed_shown_until_.reset();
}

void PageWatchWaiter::detach() {
  control_ = nullptr;
  display_ = nullptr;
}

void PageWatchWaiter::wait(std::optional<TimePoint> deadline) {
  std::optional<TimePoint> until = deadline;
  // The wait may end before the caller's deadline: with that 5 s away and a speed shown for 1.5 s,
  // it returns after 1.5 s to clear the line.
  if (speed_shown_until_ && (!until || *speed_shown_until_ < *until)) until = speed_shown_until_;
  if (!virtual_time_) {
    loop_.wait(until);
  } else if (until) {
    // Virtual time jumps straight to the deadline, and never backwards when the deadline has
    // already passed.
    virtual_now_ = std::max(virtual_now_, *until);
    loop_.pump();
  } else {
    // Paused: until the visitor's next key.
    loop_.wait(std::nullopt);
  }
  show_status();
}

bool PageWatchWaiter::key(Key key) {
  if (control_ == nullptr) return false;
  const std::optional<WatchCommand> command = watch_command_for(key);
  if (!command) return false;
  control_->apply(*command, now());
  if (*command == WatchCommand::Faster || *command == WatchCommand::Slower) speed_shown_until_ = now() + kSpeedShown;
  show_status();
  // Ends a wait whose deadline was worked out before this command.
  loop_.wake();
  return true;
}

void PageWatchWaiter::show_status() {
  if (control_ == nullptr) return;
  if (speed_shown_until_ && now() >= *speed_shown_until_) speed_shown_until_.reset();
  std::optional<std::string> status;
  if (control_->paused()) {
    status = " Paused at " + control_->speed_text() + "   Space resumes   + - speed   Right skips   q stops";
  } else if (speed_shown_until_) {
    status = " Speed " + control_->speed_text() + "   + faster   - slower   Space pauses   Right skips   q stops";
  }
  display_->show_status(std::move(status));
}

PageWatched watch_on_page(const GameRecord& record, PageSeams seams, PageWatchWaiter& waiter) {
  WatchControl control{waiter.now()};
  WatchDisplay display{seams.display};
  waiter.attach(control, display);
  WatchSpeaker speaker{seams.speaker, control};
  WatchKeyboard record_keys{record, control, waiter};
  RecordChecks checks{record.checks};
  CheckedKeyboard keyboard{record_keys, checks};
  WatchClock clock{record, control, waiter};
  WatchTrace watch_trace{seams.trace, control};
  CheckingTrace trace{watch_trace, checks};
  Platform platform{display, keyboard, clock, speaker, seams.files, trace};
  const int status = run_program(platform);
  seams.speaker.silence();
  checks.game_ended();
  // The control and display are locals here, so the waiter must drop its pointers before they go.
  waiter.detach();
  display.show_status(std::nullopt);
  PageWatched watched{status, std::nullopt};
  if (checks.divergence() && !control.stopped()) {
    watched.diverged = divergence_message(*checks.divergence(), "the record", record.game_version, "drovak " DROVAK_VERSION);
  }
  return watched;
}

}  // namespace drovak
