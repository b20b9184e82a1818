#pragma once
// A record played again, its screen checks compared as the game reaches each
// input wait: the first wait whose screen is not the record's, or that the
// game never reaches, is where the record no longer replays. The game is
// stopped there: the keyboard gives no more keys and the trace is told
// nothing more, so what follows the differing wait is never shown as the
// record's.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/one_by_one.h"
#include "platform/record/game_record.h"
#include "platform/trace.h"

namespace drovak {

struct Divergence {
  int wait = 0;         // the record's wait where it stops replaying
  int line = 0;         // the record's line holding that wait's check
  bool reached = true;  // false: the game ended before it reached that wait
};

class RecordChecks {
 public:
  // The record's checks in the order of the waits.
  explicit RecordChecks(std::vector<ScreenCheck> checks) : RecordChecks(one_by_one(std::move(checks))) {}
  // The same, each check taken only when the game reaches its wait.
  explicit RecordChecks(OneByOne<ScreenCheck> checks) : checks_(std::move(checks)) {}

  // The game starts its next input wait, showing this.
  void reached_wait(const ScreenView& view);
  // The game has ended: a check of a wait it never reached is a divergence.
  void game_ended();

  bool diverged() const { return divergence_.has_value(); }
  const std::optional<Divergence>& divergence() const { return divergence_; }

 private:
  OneByOne<ScreenCheck> checks_;
  int waits_ = 0;
  std::optional<Divergence> divergence_;
};

// The trace of a checked replay: everything goes on to `trace` until the
// record diverges, the differing wait included; nothing after it.
class CheckingTrace final : public ForwardingTrace {
 public:
  CheckingTrace(Trace& trace, RecordChecks& checks) : ForwardingTrace(trace), checks_(checks) {}

  // A wait is passed on first, then checked against the record.
  void input_started(InputKind kind, const ScreenView& view) override;

 private:
  bool passes_on() const override { return !checks_.diverged(); }

  RecordChecks& checks_;
};

// The record's keys, none once the record has diverged: the game stops at
// the wait that differs.
class CheckedKeyboard final : public Keyboard {
 public:
  CheckedKeyboard(Keyboard& keys, const RecordChecks& checks) : keys_(keys), checks_(checks) {}

  std::optional<Key> read_key() override;
  void discard_typed() override { keys_.discard_typed(); }
  bool is_console() const override { return keys_.is_console(); }

 private:
  Keyboard& keys_;
  const RecordChecks& checks_;
};

// The one line that says where a record stops replaying: the record (as it
// can stand in a message) and its line, the wait, the version of drovak that
// made the record and `replayed_by`, the program that played it again with
// its version ("drovak-replay 1.0.0").
std::string divergence_message(const Divergence& divergence, std::string_view record_shown,
                               const std::optional<std::string>& recorded_by, std::string_view replayed_by);

}  // namespace drovak
