#pragma once
// The seam to the speaker. The music player's note queue feeds it through a
// SoundSource; a speaker with a clock of its own (a sound card, real time)
// takes entries on its own thread, the sound card being the one real clock.
// A speaker without one plays only when the game waits for it, on the game's
// thread, so a replay or a test runs without real time.

#include "platform/sound_source.h"

namespace drovak {

class Speaker {
 public:
  virtual ~Speaker() = default;

  // The queue to play from; nullptr detaches. Once it returns the speaker no
  // longer touches the queue it had before.
  virtual void attach(SoundSource* /*source*/) {}

  // The idle player has been started: the source holds entries to take.
  virtual void start() {}

  // True when the speaker takes entries on a thread of its own, paced by a
  // real clock; the queue's waits then block until it makes progress.
  virtual bool has_own_clock() const { return false; }

  // For a speaker without a clock of its own: plays on a little way on the
  // calling thread. False when it plays nothing; the queue's entries then
  // count as played at once.
  virtual bool play_on() { return false; }

  // For a speaker without a clock of its own, before the game adds to the
  // queue: plays on, without waiting, through what the time gone by has
  // played, so that the queue stands as a speaker on a clock would have left
  // it. A tune that ran out while nobody waited on it has then stopped the
  // player, and the next tune is timed from its own start.
  virtual void catch_up() {}

  // Sounds the console bell, after any tune still playing in the background.
  virtual void bell() = 0;
  // Drops whatever is still to be played and falls silent at once (program end).
  virtual void silence() = 0;
};

}  // namespace drovak
