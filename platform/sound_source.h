#pragma once
// The note queue as a speaker sees it: the side that takes entries. The music
// player's queue implements it; a speaker calls it from its own thread (an
// audio callback) as well as from the game thread, so implementations lock.

#include <cstdint>
#include <optional>

#include "platform/sound.h"

namespace drovak {

class SoundSource {
 public:
  virtual ~SoundSource() = default;

  // Takes the next entry, which becomes the entry being played. Nothing when
  // the queue is empty or its idle player has not been started: the speaker
  // then falls silent until Speaker::start().
  virtual std::optional<SoundEntry> next_entry() = 0;

  // The entry being played has that many whole ticks still to run.
  virtual void entry_progress(std::uint32_t ticks_left) = 0;

  // Drops every entry still queued and the one being played.
  virtual void drop_all() = 0;

  // Returns once every queued entry has been played (a tune in the background
  // has finished). Called on the game thread.
  virtual void wait_until_played() = 0;
};

}  // namespace drovak
