/*
 * Maps the player's keys to commands and keeps game time as a straight line from a base point:
 * game time base_game_ at real time base_real_, running on at quarters_ / 4. Each command moves
 * the base to now before it changes the state, and game_time() and real_time_at() convert one way
 * and the other from there.
 */
#include "platform/record/watch_control.h"

#include <algorithm>

namespace drovak {

std::optional<WatchCommand> watch_command_for(Key key) {
  switch (key.name) {
    case KeyName::Char:
      if (key.code == ' ') return WatchCommand::PauseOrResume;
      if (key.code == '+' || key.code == '=') return WatchCommand::Faster;  // '=' is + without Shift
      if (key.code == '-') return WatchCommand::Slower;
      if (key.code == 'q' || key.code == 'Q') return WatchCommand::Stop;
      return std::nullopt;
    case KeyName::Right: return WatchCommand::Skip;
    case KeyName::Escape: return WatchCommand::Stop;
    default: return std::nullopt;
  }
}

void WatchControl::rebase(TimePoint now) {
  // Must come first: game_time() still needs the old base_real_.
  base_game_ = game_time(now);
  base_real_ = now;
}

void WatchControl::apply(WatchCommand command, TimePoint now) {
  // Before the switch, so that time gone by counts at the old speed. After 2 s at 1x, Faster sets
  // the base at 2 s; 1 s later the game stands at 4 s.
  rebase(now);
  switch (command) {
    case WatchCommand::PauseOrResume: paused_ = !paused_; break;
    case WatchCommand::Faster: quarters_ = std::min(quarters_ * 2, kFastestQuarters); break;
    case WatchCommand::Slower: quarters_ = std::max(quarters_ / 2, kSlowestQuarters); break;
    case WatchCommand::Skip: skipping_ = true; break;
    case WatchCommand::Stop: stopped_ = true; break;
  }
}

WatchControl::Microseconds WatchControl::game_time(TimePoint now) const {
  if (paused_ || now <= base_real_) return base_game_;
  const auto real = std::chrono::duration_cast<Microseconds>(now - base_real_);
  return base_game_ + real * quarters_.load() / 4;
}

std::optional<WatchControl::TimePoint> WatchControl::real_time_at(Microseconds game, TimePoint now) const {
  if (paused_) return std::nullopt;
  const Microseconds ahead = game - game_time(now);
  if (ahead.count() <= 0) return now;
  // Rounded up: a wait that ends before its time would only come round again.
  const int quarters = quarters_;
  // For 3 us ahead at 2x (8 quarters), (12 + 7) / 8 gives 2 us, in which the game runs 4.
  return now + Microseconds((ahead.count() * 4 + quarters - 1) / quarters);
}

std::string WatchControl::speed_text() const {
  const int quarters = quarters_;
  if (quarters < 4) return "1/" + std::to_string(4 / quarters) + "x";
  return std::to_string(quarters / 4) + "x";
}

}  // namespace drovak
