#pragma once
// The speakers that need no sound device. The one on a sound card is in
// platform/audio/sound_speaker.h.

#include <memory>

#include "platform/speaker.h"

namespace drovak {

// Keeps the tunes' timing in real time on a thread of its own and sounds
// nothing: for a machine without a sound device.
std::unique_ptr<Speaker> make_silent_speaker();

// Takes every entry as soon as the player starts, without real time, and
// rings no bell: for the replay tool.
std::unique_ptr<Speaker> make_headless_speaker();

}  // namespace drovak
