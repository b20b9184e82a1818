#pragma once
// SDL2's audio functions, looked up in the library when the sound card is
// first looked for instead of linked at start: SDL2 brings some fifty
// libraries with it (X11, Wayland, PulseAudio, codecs), and loading them held
// up the first screen. A game whose SDL2 is missing still plays, silently.

#include <SDL.h>

namespace drovak {

struct SdlAudioLibrary {
  decltype(&SDL_InitSubSystem) init_subsystem;
  decltype(&SDL_QuitSubSystem) quit_subsystem;
  decltype(&SDL_OpenAudioDevice) open_audio_device;
  decltype(&SDL_PauseAudioDevice) pause_audio_device;
  decltype(&SDL_LockAudioDevice) lock_audio_device;
  decltype(&SDL_UnlockAudioDevice) unlock_audio_device;
  decltype(&SDL_CloseAudioDevice) close_audio_device;
};

// Loads the library once, on the first call; nullptr when it or one of its
// functions cannot be found. The library stays loaded to the program's end.
const SdlAudioLibrary* sdl_audio_library();

}  // namespace drovak
