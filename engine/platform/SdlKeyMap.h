#pragma once
#include "engine/platform/InputTypes.h"

namespace engine {

// SDL's scancodes and controller codes to ours; codes we have no name for map to None / Count.
class SdlKeyMap {
 public:
  static Key FromScancode(int scancode);
  static GamepadButton FromControllerButton(int button);
  static GamepadAxis FromControllerAxis(int axis);
  // SDL_BUTTON_* to 0 left, 1 right, 2 middle; −1 for the rest.
  static int FromMouseButton(int button);
};

}  // namespace engine
