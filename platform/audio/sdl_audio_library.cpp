/*
 * Opens SDL2 at run time and gathers its audio functions into one table, all or nothing, which
 * sdl_audio_library keeps for its callers.
 */
#include "platform/audio/sdl_audio_library.h"

#include <dlfcn.h>

#include <optional>

namespace drovak {
namespace {

// SDL2's ABI name, the same for every 2.x release.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

template <typename Function>
bool look_up(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

std::optional<SdlAudioLibrary> load() {
  void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  SdlAudioLibrary sdl{};
  const bool found = look_up(library, "SDL_InitSubSystem", sdl.init_subsystem) &&
                     look_up(library, "SDL_QuitSubSystem", sdl.quit_subsystem) &&
                     look_up(library, "SDL_OpenAudioDevice", sdl.open_audio_device) &&
                     look_up(library, "SDL_PauseAudioDevice", sdl.pause_audio_device) &&
                     look_up(library, "SDL_LockAudioDevice", sdl.lock_audio_device) &&
                     look_up(library, "SDL_UnlockAudioDevice", sdl.unlock_audio_device) &&
                     look_up(library, "SDL_CloseAudioDevice", sdl.close_audio_device);
  if (!found) {
    // One missing name voids the table, and no pointer found so far leaves this function, so the
    // library can be closed.
    dlclose(library);
    return std::nullopt;
  }
  // The handle is not closed here: the pointers hold only while the library stays loaded.
  return sdl;
}

}  // namespace

const SdlAudioLibrary* sdl_audio_library() {
  // A failed load is kept as well, so later calls return nullptr without trying again.
  static const std::optional<SdlAudioLibrary> library = load();
  return library ? &*library : nullptr;
}

}  // namespace drovak
