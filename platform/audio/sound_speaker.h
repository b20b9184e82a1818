#pragma once
// The speaker on a sound card (SDL2 audio only).

#include <memory>

#include "platform/speaker.h"

namespace drovak {

// Opens the default sound device; nothing when there is none (then use
// make_silent_speaker, which keeps the tunes' timing).
std::unique_ptr<Speaker> open_sound_speaker();

}  // namespace drovak
