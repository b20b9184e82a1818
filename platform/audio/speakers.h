#pragma once
// The speakers that need no sound device. The one on a sound card is in
// platform/audio/sound_card.h.

#include <memory>

#include "platform/speaker.h"
#include "platform/waiter.h"

namespace drovak {

// Keeps the tunes' timing in real time and sounds nothing: for a machine
// without a sound device. No thread of its own: it waits in `waiter`, the
// game thread's one wait, whenever the game waits for the music.
std::unique_ptr<Speaker> make_silent_speaker(Waiter& waiter);

// Takes every entry as soon as the player starts, without real time, and
// rings no bell: for the replay tool.
std::unique_ptr<Speaker> make_headless_speaker();

}  // namespace drovak
