#pragma once
// The speaker a game plays its tunes on, chosen here and nowhere else, from
// where the game is played: the sound card where there is one and it is the
// player's (not over ssh), looked for only once the first screen is out; the
// silent speaker, which keeps the tunes' timing, where there is none, with the
// terminal's bell where there is a terminal; and for a watched record all of
// it in the watched game's time.

#include <memory>
#include <optional>

#include "platform/audio/deferred_sound_speaker.h"
#include "platform/record/watch_control.h"
#include "platform/record/watch_seams.h"
#include "platform/speaker.h"
#include "platform/terminal/terminal_session.h"
#include "platform/waiter.h"

namespace drovak {

// Where a game is played: all its speaker is chosen from.
struct SpeakerPlace {
  // The game thread's one wait, in which the silent speaker plays on.
  Waiter& waiter;
  // The terminal played on, which rings the bell where no sound card does;
  // none for redirected play, whose output is no place for a bell.
  TerminalSession* terminal = nullptr;
  // A watched record's control: its tunes faster or slower, held, skipped.
  const WatchControl* watch = nullptr;
};

class GameSpeaker {
 public:
  explicit GameSpeaker(const SpeakerPlace& place);
  GameSpeaker(const GameSpeaker&) = delete;
  GameSpeaker& operator=(const GameSpeaker&) = delete;

  // The speaker to give the game.
  Speaker& speaker() { return paced_ ? static_cast<Speaker&>(*paced_) : *played_; }
  // Looks for the sound card, once: to call as the game first waits for a
  // key, since looking can take a tenth of a second that the first screen
  // need not wait for. A tune before then looks for it first.
  void look_for_sound_card();
  // Ends every sound: at the end of the game, or on a signal that ends it.
  void silence() { speaker().silence(); }

 private:
  std::unique_ptr<Speaker> played_;  // the sound card, or the silent speaker
  DeferredSoundSpeaker* card_ = nullptr;
  std::optional<WatchSpeaker> paced_;
};

}  // namespace drovak
