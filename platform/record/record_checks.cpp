/*
 * Compares a replayed game's screens with the record's checks and stops the replay at the first
 * difference. CheckingTrace passes each wait to RecordChecks, and a divergence there makes
 * CheckedKeyboard give no more keys, so both must be given the same RecordChecks.
 */
#include "platform/record/record_checks.h"

#include "platform/printable.h"
#include "platform/record/screen_check.h"

namespace drovak {

void RecordChecks::reached_wait(const ScreenView& view) {
  if (divergence_) return;
  ++waits_;
  // The checks run from wait 1 without a gap: the next is this wait's.
  const std::optional<ScreenCheck> check = checks_();
  // Once the checks run out, as they do at once for a version 1 record, later waits pass
  // unchecked.
  if (check && check->hash != screen_check(view)) divergence_ = Divergence{waits_, check->line, true};
}

void RecordChecks::game_ended() {
  // The first divergence stands, since stopping the keys there may itself have ended the game.
  if (divergence_) return;
  // One check left over is enough: with six checks and a game that ends after wait 4, this takes
  // the fifth and reports wait 5 as not reached.
  if (const std::optional<ScreenCheck> check = checks_()) divergence_ = Divergence{check->wait, check->line, false};
}

void CheckingTrace::input_started(InputKind kind, const ScreenView& view) {
  if (checks_.diverged()) return;
  // The wait is shown first: the screen that differs is the last one shown.
  trace_.input_started(kind, view);
  checks_.reached_wait(view);
}

std::optional<Key> CheckedKeyboard::read_key() {
  if (checks_.diverged()) return std::nullopt;
  return keys_.read_key();
}

std::string divergence_message(const Divergence& divergence, std::string_view record_shown,
                               const std::optional<std::string>& recorded_by, std::string_view replayed_by) {
  std::string message = std::string(record_shown) + ":" + std::to_string(divergence.line) + ": ";
  message += divergence.reached ? "the screen at wait " + std::to_string(divergence.wait) + " is not the record's"
                                : "the game ended before wait " + std::to_string(divergence.wait) + " of the record";
  message += recorded_by ? "; recorded by drovak " + printable(*recorded_by)
                         : "; the record does not say which drovak made it";
  message += ", played by " + std::string(replayed_by);
  return message;
}

}  // namespace drovak
