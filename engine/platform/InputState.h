#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/platform/InputTypes.h"

namespace engine {

// The input of one frame, built from the events the platform delivers. The platform calls BeginFrame once per
// frame, then feeds that frame's events; game code reads the result through Input. Kept free of SDL so the
// rules (what counts as pressed this frame, how touch phases advance) are the same on every target and
// testable without a window.
//
// A key pressed and released within one frame reads as down and up that frame but never as held. A touch
// that begins and ends within one frame is reported as Began, then as Ended the next frame, so a quick tap is
// never lost.
class InputState {
 public:
  InputState();

  void BeginFrame();

  // Events.
  void SetKey(Key key, bool down);
  // source identifies the pointer (a finger, or the mouse); the platform picks distinct values.
  void PointerDown(int64_t source, Vector2 position, bool fromMouse);
  void PointerMove(int64_t source, Vector2 position);
  void PointerUp(int64_t source, Vector2 position);
  void PointerCancel(int64_t source);
  void SetMousePosition(Vector2 position);
  void SetMouseButton(int button, bool down);
  void AddScroll(Vector2 delta);
  void SetGamepadButton(int gamepad, GamepadButton button, bool down);
  void SetGamepadAxis(int gamepad, GamepadAxis axis, float value);
  void RemoveGamepad(int gamepad);
  // Focus went elsewhere: whatever was held is released (its up is reported) and touches are canceled, so
  // nothing stays stuck down while the window cannot see the matching release.
  void ReleaseAll();

  // Queries.
  bool GetKey(Key key) const { return keyHeld[Index(key)]; }
  bool GetKeyDown(Key key) const { return keyDown[Index(key)]; }
  bool GetKeyUp(Key key) const { return keyUp[Index(key)]; }
  bool AnyKeyDown() const;
  const std::vector<Touch>& Touches() const { return touches; }
  Vector2 MousePosition() const { return mousePosition; }
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 ScrollDelta() const { return scroll; }
  // Across every connected controller: a button is held when any holds it; an axis reads the controller that
  // deflects it most.
  bool GetGamepadButton(GamepadButton button) const;
  bool GetGamepadButtonDown(GamepadButton button) const;
  bool GetGamepadButtonUp(GamepadButton button) const;
  float GetGamepadAxis(GamepadAxis axis) const;
  int GamepadCount() const { return static_cast<int>(gamepads.size()); }

  static constexpr int MOUSE_BUTTONS = 3;  // left, right, middle
  // Stick deflections below this read as 0 (worn sticks rest slightly off centre).
  static constexpr float STICK_DEAD_ZONE = 0.15f;

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  int LowestFreeFingerId() const;
  Touch* FindTouch(int64_t source);

  static constexpr size_t KEY_COUNT = static_cast<size_t>(Key::Count);
  std::array<bool, KEY_COUNT> keyHeld{};
  std::array<bool, KEY_COUNT> keyDown{};
  std::array<bool, KEY_COUNT> keyUp{};

  std::vector<Touch> touches;
  std::vector<int64_t> touchSources;  // parallel to touches
  std::vector<bool> touchEndPending;  // began and ended in the same frame

  Vector2 mousePosition{0.0f};
  std::array<bool, MOUSE_BUTTONS> mouseHeld{};
  std::array<bool, MOUSE_BUTTONS> mouseDown{};
  std::array<bool, MOUSE_BUTTONS> mouseUp{};
  Vector2 scroll{0.0f};

  struct Gamepad {
    static constexpr size_t BUTTONS = static_cast<size_t>(GamepadButton::Count);
    std::array<bool, BUTTONS> held{};
    std::array<bool, BUTTONS> down{};
    std::array<bool, BUTTONS> up{};
    std::array<float, static_cast<size_t>(GamepadAxis::Count)> axes{};
  };
  std::map<int, Gamepad> gamepads;
  // Releases of a controller unplugged this frame still report their up.
  std::array<bool, Gamepad::BUTTONS> removedUp{};
};

}  // namespace engine
