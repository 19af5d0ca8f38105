#include "engine/platform/SdlLibrary.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace engine {
namespace {
int holders = 0;

bool HasDisplay() {
#if defined(__EMSCRIPTEN__)
  return true;  // the page's canvas
#endif
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}
}  // namespace

bool SdlLibrary::Acquire(uint32_t subsystems, std::string& error) {
  if (holders == 0) {
    // Touches are touches and the mouse is the mouse: no synthesised copies of either, we unify them ourselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The screen saver follows Device::SetKeepScreenAwake, not SDL's default of keeping the screen on.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  }
  if (SDL_InitSubSystem(subsystems) != 0) {
    error = SDL_GetError();
    if (holders == 0) SDL_Quit();
    return false;
  }
  ++holders;
  return true;
}

void SdlLibrary::Release(uint32_t subsystems) {
  SDL_QuitSubSystem(subsystems);
  if (--holders == 0) SDL_Quit();
}

bool SdlLibrary::ChooseVideoDriver(bool hiddenWindow, std::string& error) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if (requested && *requested) return true;
  if (HasDisplay()) return true;
  if (!hiddenWindow) {
    error = "there is no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  return true;
}

}  // namespace engine
