#pragma once
// A record watched on the page: the game's own code on the record's keys and
// clock, behind the same seams as a game played, paced by the watched
// game's time (the record's watching seams), with the visitor's keys between
// the record's: Space pauses and resumes, + and - change the speed (shown on
// the bottom line while it changes), Right skips to the next input wait, q
// or Esc stops. A record that no longer replays stops at the wait that
// differs. On the test harness's virtual time no time passes but what the
// game waits for.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/record/game_record.h"
#include "platform/record/record_checks.h"
#include "platform/record/watch_control.h"
#include "platform/record/watch_display.h"
#include "platform/record/watch_status.h"
#include "platform/speaker.h"
#include "platform/trace.h"
#include "platform/waiter.h"
#include "platform/web/page_loop.h"

namespace drovak {

// The page's seams a watched game goes through.
struct PageSeams {
  Display& display;
  Speaker& speaker;
  Files& files;
  Trace& trace;
};

// The one wait of a watched game: the page's, on the watched game's clock,
// which shows on the bottom line what watching does while it changes.
class PageWatchWaiter final : public Waiter {
 public:
  PageWatchWaiter(PageLoop& loop, bool virtual_time);

  void wait(std::optional<TimePoint> deadline) override;
  void wake() override { loop_.wake(); }

  // The page's time, or on virtual time the time the game has waited to.
  TimePoint now() const override { return virtual_time_ ? virtual_now_ : std::chrono::steady_clock::now(); }

  // The visitor's key: true when it is one of watching's, which then applies.
  bool key(Key key);

  void attach(WatchControl& control, WatchDisplay& display);
  void detach();

 private:
  void show_status();

  PageLoop& loop_;
  bool virtual_time_;
  TimePoint virtual_now_;
  WatchControl* control_ = nullptr;
  WatchDisplay* display_ = nullptr;
  WatchStatus status_;
};

struct PageWatched {
  int status = 0;
  // The one line when the record no longer replays (nothing when the visitor stopped first).
  std::optional<std::string> diverged;
};

// Plays the record on the page to its end, to where it stops replaying, or
// until the visitor stops it.
PageWatched watch_on_page(const GameRecord& record, PageSeams seams, PageWatchWaiter& waiter);

}  // namespace drovak
