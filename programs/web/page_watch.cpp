/*
 * Plays a recorded game on the page while the visitor's keys steer the playback. watch_on_page
 * wraps the page's seams in watching and checking layers, most of which share one WatchControl,
 * and run_program then runs on them. The waiter passes commands to that control in key and shows
 * the status after each wait and each command, but only between attach and detach, while its
 * pointers are set.
 */
#include "programs/web/page_watch.h"

#include <algorithm>

#include "platform/platform.h"
#include "platform/record/watch_seams.h"
#include "platform/web/page.h"
#include "game/screens/program.h"

namespace drovak {

PageWatchWaiter::PageWatchWaiter(PageLoop& loop, bool virtual_time)
    : loop_(loop), virtual_time_(virtual_time), virtual_now_(std::chrono::steady_clock::now()) {}

void PageWatchWaiter::attach(WatchControl& control, WatchDisplay& display) {
  control_ = &control;
  display_ = &display;
  status_ = WatchStatus{};
}

void PageWatchWaiter::detach() {
  control_ = nullptr;
  display_ = nullptr;
}

void PageWatchWaiter::wait(std::optional<TimePoint> deadline) {
  std::optional<TimePoint> until = deadline;
  const std::optional<TimePoint> changes = status_.changes_at();
  // The earlier time wins: with a deadline in 5 s and a status change in 2 s, the wait is asked to
  // last 2 s, so it can end before the caller's deadline.
  if (changes && (!until || *changes < *until)) until = changes;
  if (!virtual_time_) {
    loop_.wait(until);
  } else if (until) {
    // A deadline already past must not turn virtual time back.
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
  status_.applied(*command, now());
  show_status();
  loop_.wake();
  return true;
}

void PageWatchWaiter::show_status() {
  if (control_ != nullptr) display_->show_status(status_.text(*control_, now()));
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
  // The control and display are locals here, so the waiter must drop its pointers before this
  // function returns.
  waiter.detach();
  display.show_status(std::nullopt);
  PageWatched watched{status, std::nullopt};
  // A stop by the visitor also cuts the record short, so no divergence is reported then.
  if (checks.divergence() && !control.stopped()) {
    watched.diverged =
        divergence_message(*checks.divergence(), "the record", record.game_version, "drovak " DROVAK_VERSION);
  }
  return watched;
}

}  // namespace drovak
