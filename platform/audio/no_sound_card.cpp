// The game built without the sound card (no SDL2, or DROVAK_SOUND_CARD=OFF):
// there is never a device to open, and the silent speaker plays instead.

#include "platform/audio/sound_card.h"

namespace drovak {

std::unique_ptr<Speaker> open_sound_speaker() { return nullptr; }

}  // namespace drovak
