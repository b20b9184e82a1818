#pragma once
// The sound card, asked for in one way: open_sound_speaker() opens it, or
// gives nothing when there is none, whatever the reason. Whether the game can
// have one at all is the build's decision, taken once in
// platform/audio/CMakeLists.txt (DROVAK_SOUND_CARD): with SDL2 this is
// sdl_sound_speaker.cpp, which loads SDL2 itself only now, so a machine
// without the library still plays; without SDL2 it is no_sound_card.cpp.
// Nobody else asks which build this is.

#include <memory>

#include "platform/speaker.h"

namespace drovak {

// Opens the default sound device; nothing without one (a game built without
// the sound card, SDL2's library missing, no device that opens). Then the
// silent speaker (make_silent_speaker) keeps the tunes' timing instead.
std::unique_ptr<Speaker> open_sound_speaker();

}  // namespace drovak
