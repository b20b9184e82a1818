#include "programs/drovak/watch_game.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "programs/drovak/before_first_key.h"
#include "programs/drovak/game_speaker.h"
#include "platform/platform.h"
#include "platform/record/record_checks.h"
#include "platform/record/watch_control.h"
#include "platform/record/watch_display.h"
#include "platform/record/watch_seams.h"
#include "platform/record/watch_status.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_session.h"
#include "game/screens/program.h"

namespace drovak {
namespace {

using SteadyClock = std::chrono::steady_clock;

// The one wait of the watched game: the terminal session's, which ends too
// when the player types, so that the player's keys are read between the
// record's, in tunes and pauses as at prompts.
class WatchingWaiter final : public Waiter {
 public:
  WatchingWaiter(TerminalSession& session, TerminalKeyboard& keys, WatchControl& control, WatchDisplay& display)
      : session_(session), keys_(keys), control_(control), display_(display) {}

  void wait(std::optional<TimePoint> deadline) override {
    std::optional<TimePoint> until = deadline;
    const std::optional<TimePoint> changes = status_.changes_at();
    if (changes && (!until || *changes < *until)) until = changes;
    if (session_.wait_for_input_or_wake(until)) read_player_keys();
    // The terminal hung up: nobody is watching any more.
    if (session_.gone()) control_.apply(WatchCommand::Stop, SteadyClock::now());
    show_status();
  }
  void wake() override { session_.wake(); }
  bool gone() const override { return session_.gone(); }

 private:
  void read_player_keys() {
    while (const std::optional<Key> key = keys_.typed_key()) {
      const std::optional<WatchCommand> command = watch_command_for(*key);
      if (!command) continue;
      control_.apply(*command, SteadyClock::now());
      status_.applied(*command, SteadyClock::now());
    }
    // The terminal is gone: nobody is watching.
    if (keys_.ended()) control_.apply(WatchCommand::Stop, SteadyClock::now());
  }

  void show_status() { display_.show_status(status_.text(control_, SteadyClock::now())); }

  TerminalSession& session_;
  TerminalKeyboard& keys_;
  WatchControl& control_;
  WatchDisplay& display_;
  WatchStatus status_;
};

// Notes the game waiting for a key after the record's last.
class EndOfRecordTrace final : public ForwardingTrace {
 public:
  using ForwardingTrace::ForwardingTrace;
  void input_exhausted(const ScreenView& view) override {
    ran_out_ = true;
    trace_.input_exhausted(view);
  }
  bool ran_out() const { return ran_out_; }

 private:
  bool ran_out_ = false;
};

// What to say of a record watched without a divergence: that it is cut short
// inside its last line, in the replay tool's words, or that its keys ran out
// before the game's end. Nothing when the player stopped it.
std::optional<std::string> stopped_early(const LoadedRecord& loaded, bool ran_out, bool stopped) {
  if (stopped) return std::nullopt;
  if (loaded.notice) return loaded.notice;
  if (ran_out) return loaded.shown + ": the record stops before the game's end";
  return std::nullopt;
}

}  // namespace

Watched watch_on_terminal(const LoadedRecord& loaded, Files& files, Trace& trace) {
  auto opened = TerminalSession::open();
  if (!opened.session) {
    std::fprintf(stderr, "%s\n", opened.error.c_str());
    return {};
  }
  TerminalSession& session = *opened.session;
  TerminalKeyboard player_keys{session};
  WatchControl control{SteadyClock::now()};
  WatchDisplay display{session};
  WatchingWaiter waiter{session, player_keys, control, display};

  // The game's speaker, as in a game played, waiting in the watching wait,
  // its tunes in the watched game's time.
  GameSpeaker speaker{{.waiter = waiter, .terminal = &session, .watch = &control}};
  session.on_ending_signal([&speaker] { speaker.silence(); });

  const GameRecord& record = loaded.record;
  WatchKeyboard record_keys{record, control, waiter};
  BeforeFirstKey first_key{record_keys, [&speaker] { speaker.look_for_sound_card(); }};
  RecordChecks checks{record.checks};
  CheckedKeyboard keyboard{first_key, checks};
  WatchClock clock{record, control, waiter};
  EndOfRecordTrace end_of_record{trace};
  WatchTrace watch_trace{end_of_record, control};
  CheckingTrace checked_trace{watch_trace, checks};
  Platform platform{display, keyboard, clock, speaker.speaker(), files, checked_trace};
  const int status = run_program(platform);
  speaker.silence();
  checks.game_ended();
  display.show_status(std::nullopt);
  // The last screen stays above the shell's prompt, as after a game.
  session.finish(true);
  if (checks.divergence() && !control.stopped()) {
    return {kWatchDiverged,
            divergence_message(*checks.divergence(), loaded.shown, record.game_version, "drovak " DROVAK_VERSION)};
  }
  return {status, stopped_early(loaded, end_of_record.ran_out(), control.stopped())};
}

}  // namespace drovak
