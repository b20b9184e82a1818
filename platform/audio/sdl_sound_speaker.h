#pragma once
// The sound card on SDL2's audio: built only where the game has a sound card
// (sound_card.h); the game opens it through open_sound_speaker().

#include <memory>

#include "platform/speaker.h"

namespace drovak {

// The device buffer asked for, in frames: 64 ms at 48 kHz. The tunes are
// not interactive, so the buffer is chosen for a loaded machine: room for the
// callback, and few wake-ups (through PulseAudio 2048 frames cost more than 1 %
// of a core while a tune plays, 3072 less). Between sounds the device runs
// dry, so a bell after a quiet moment is heard at once; only a bell rung just
// as a sound ends waits, behind the rest of its last buffer.
inline constexpr int kSoundCardBufferFrames = 3072;

struct SdlAudioLibrary;
// The sound card on the audio functions given: a device of a test's own.
std::unique_ptr<Speaker> open_sound_speaker(const SdlAudioLibrary& sdl);

}  // namespace drovak
