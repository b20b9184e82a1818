#pragma once
// The seam to the speaker. The music player's note queue feeds it; a back end
// sounds the entries on its own thread (the sound card is the one real clock).
// The music module fills in how entries reach the speaker.

namespace drovak {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Sounds the console bell, after any tune still playing in the background.
  virtual void bell() = 0;
  // Drops whatever is still to be played and falls silent at once (program end).
  virtual void silence() = 0;
};

}  // namespace drovak
