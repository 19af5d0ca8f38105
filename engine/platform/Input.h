#pragma once
#include <vector>

#include "engine/platform/InputTypes.h"

namespace engine {

class InputState;

// What game code reads: keys, touches (mouse included), the mouse and game controllers, for the current frame.
// With no input source installed (headless runs) nothing is ever held or touched.
//
// The platform installs its InputState; a test installs its own to script input for the code under test.
class Input {
 public:
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool AnyKeyDown();

  static const std::vector<Touch>& Touches();
  static int TouchCount();
  static const Touch& GetTouch(int index);

  static Vector2 MousePosition();
  // 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 ScrollDelta();

  static bool GetGamepadButton(GamepadButton button);
  static bool GetGamepadButtonDown(GamepadButton button);
  static bool GetGamepadButtonUp(GamepadButton button);
  static float GetGamepadAxis(GamepadAxis axis);
  static int GamepadCount();

  // Installs the source every query reads (null: none). Returns the previous one. Not owned.
  static InputState* SetSource(InputState* source);
  static InputState* Source();
};

// Installs an input source for a scope (tests), restoring the previous one after.
class ScopedInputSource {
 public:
  explicit ScopedInputSource(InputState& source);
  ~ScopedInputSource();
  ScopedInputSource(const ScopedInputSource&) = delete;
  ScopedInputSource& operator=(const ScopedInputSource&) = delete;

 private:
  InputState* previous;
};

}  // namespace engine
