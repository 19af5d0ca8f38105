#pragma once
#include <cstdint>
#include <string>

namespace engine {

// SDL's global start and stop, shared by everything in this folder: each user holds the subsystems it needs,
// and SDL itself shuts down when the last one lets go (so tests that open and close windows leave nothing).
class SdlLibrary {
 public:
  // SDL_INIT_* flags. False, with SDL's reason in error, when they could not be started.
  static bool Acquire(uint32_t subsystems, std::string& error);
  static void Release(uint32_t subsystems);
  // Picks the video driver before video starts: the one the environment asks for, else the desktop's, else
  // (for hidden windows on a machine without a display) SDL's offscreen driver, which renders through EGL.
  // False, with the reason in error, for a visible window on a machine without a display and no driver asked
  // for: SDL would fall back to its offscreen driver and run a game nobody can see.
  static bool ChooseVideoDriver(bool hiddenWindow, std::string& error);
};

}  // namespace engine
