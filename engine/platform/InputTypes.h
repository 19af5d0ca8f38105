#pragma once
#include <cstdint>

#include "engine/core/MathTypes.h"

namespace engine {

// Keys by their position on a US layout (so WASD stays WASD on any layout). One row per group of keys:
// clang-format off
enum class Key : uint8_t {
  None = 0,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Space, Enter, Escape, Tab, Backspace,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};
// clang-format on

// Buttons of a game controller, by position (A is the bottom face button).
enum class GamepadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

// Sticks read −1..1 with +y up; triggers 0..1.
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

// One finger on a touch screen, or the mouse while its left button is held: both arrive as touches.
// Positions are drawable pixels with the origin at the bottom left, y up.
struct Touch {
  int fingerId = 0;  // lowest free id when it began; stable while it lasts
  Vector2 position{0.0f};
  Vector2 deltaPosition{0.0f};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
  bool fromMouse = false;
};

}  // namespace engine
