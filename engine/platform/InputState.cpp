/*
 * Turns a stream of input events into per-frame state: what is held, what changed this frame, and
 * how far each touch has got. Setters raise the one-frame down and up flags only on a real change,
 * and BeginFrame clears them before the next batch of events. Touches live in three parallel
 * vectors that must grow and shrink together. Controllers are kept per id and merged only when
 * queried.
 */
#include "engine/platform/InputState.h"

#include <algorithm>
#include <cmath>

namespace engine {

InputState::InputState() = default;

// Held states survive; the one-frame flags and the scroll sum do not. An event fed before this
// call would therefore lose its down or up flag.
void InputState::BeginFrame() {
  keyDown.fill(false);
  keyUp.fill(false);
  mouseDown.fill(false);
  mouseUp.fill(false);
  removedUp.fill(false);
  scroll = Vector2(0.0f);
  for (auto& [id, pad] : gamepads) {
    (void)id;
    pad.down.fill(false);
    pad.up.fill(false);
  }
  // Touches that ended last frame go; the rest stand still until an event moves them.
  size_t kept = 0;
  // Compacts the three vectors in place and in order: kept never passes i, so no unread entry is
  // overwritten.
  for (size_t i = 0; i < touches.size(); ++i) {
    Touch touch = touches[i];
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
    const bool endNow = touchEndPending[i];
    touch.phase = endNow ? TouchPhase::Ended : TouchPhase::Stationary;
    touch.deltaPosition = Vector2(0.0f);
    touches[kept] = touch;
    touchSources[kept] = touchSources[i];
    touchEndPending[kept] = false;
    ++kept;
  }
  touches.resize(kept);
  touchSources.resize(kept);
  touchEndPending.resize(kept);
}

void InputState::SetKey(Key key, bool down) {
  if (key == Key::None || key == Key::Count) return;
  const size_t i = Index(key);
  // A repeated down of a held key changes nothing, so key repeat does not read as a new press.
  if (down && !keyHeld[i]) {
    keyHeld[i] = true;
    keyDown[i] = true;
  } else if (!down && keyHeld[i]) {
    keyHeld[i] = false;
    keyUp[i] = true;
  }
}

bool InputState::AnyKeyDown() const { return std::find(keyDown.begin(), keyDown.end(), true) != keyDown.end(); }

// With ids 0 and 2 in use this returns 1. Touches that ended this frame occupy their ids until
// BeginFrame, so a new finger cannot share an id with one of them.
int InputState::LowestFreeFingerId() const {
  for (int id = 0;; ++id) {
    const bool taken = std::any_of(touches.begin(), touches.end(), [id](const Touch& t) { return t.fingerId == id; });
    if (!taken) return id;
  }
}

// Skips touches that are over or about to end, so a source that lifts and lands again within a
// frame starts a new touch. The pointer goes into touches and must not be kept once that vector
// changes size.
Touch* InputState::FindTouch(int64_t source) {
  for (size_t i = 0; i < touches.size(); ++i) {
    const bool over = touches[i].phase == TouchPhase::Ended || touches[i].phase == TouchPhase::Canceled;
    if (touchSources[i] == source && !over && !touchEndPending[i]) return &touches[i];
  }
  return nullptr;
}

void InputState::PointerDown(int64_t source, Vector2 position, bool fromMouse) {
  // A second down without an up (a lost event) moves the touch that is already there.
  if (FindTouch(source)) {
    PointerMove(source, position);
    return;
  }
  Touch touch;
  touch.fingerId = LowestFreeFingerId();
  touch.position = position;
  touch.phase = TouchPhase::Began;
  touch.fromMouse = fromMouse;
  touches.push_back(touch);
  touchSources.push_back(source);
  touchEndPending.push_back(false);
}

void InputState::PointerMove(int64_t source, Vector2 position) {
  Touch* touch = FindTouch(source);
  if (!touch) return;
  // Deltas add up over the frame: moves from x 10 to 14 and then to 19 report 9.
  touch->deltaPosition += position - touch->position;
  touch->position = position;
  // Began must stay, or a press that moves in its first frame would hide its own start.
  if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
}

void InputState::PointerUp(int64_t source, Vector2 position) {
  Touch* touch = FindTouch(source);
  if (!touch) return;
  touch->deltaPosition += position - touch->position;
  touch->position = position;
  if (touch->phase == TouchPhase::Began) {
    // Setting Ended now would overwrite Began before the frame is read, so the end waits for
    // BeginFrame. The pointer difference is the touch's index, shared by the parallel vectors.
    touchEndPending[static_cast<size_t>(touch - touches.data())] = true;
  } else {
    touch->phase = TouchPhase::Ended;
  }
}

void InputState::PointerCancel(int64_t source) {
  // Applies at once, so a touch canceled in the frame it began shows only as Canceled.
  if (Touch* touch = FindTouch(source)) touch->phase = TouchPhase::Canceled;
}

void InputState::SetMousePosition(Vector2 position) { mousePosition = position; }

void InputState::SetMouseButton(int button, bool down) {
  if (button < 0 || button >= MOUSE_BUTTONS) return;
  const auto i = static_cast<size_t>(button);
  if (down && !mouseHeld[i]) {
    mouseHeld[i] = true;
    mouseDown[i] = true;
  } else if (!down && mouseHeld[i]) {
    mouseHeld[i] = false;
    mouseUp[i] = true;
  }
}

void InputState::AddScroll(Vector2 delta) { scroll += delta; }

bool InputState::GetMouseButton(int button) const {
  return button >= 0 && button < MOUSE_BUTTONS && mouseHeld[static_cast<size_t>(button)];
}
bool InputState::GetMouseButtonDown(int button) const {
  return button >= 0 && button < MOUSE_BUTTONS && mouseDown[static_cast<size_t>(button)];
}
bool InputState::GetMouseButtonUp(int button) const {
  return button >= 0 && button < MOUSE_BUTTONS && mouseUp[static_cast<size_t>(button)];
}

void InputState::SetGamepadButton(int gamepad, GamepadButton button, bool down) {
  if (button == GamepadButton::Count) return;
  Gamepad& pad = gamepads[gamepad];
  const auto i = static_cast<size_t>(button);
  if (down && !pad.held[i]) {
    pad.held[i] = true;
    pad.down[i] = true;
  } else if (!down && pad.held[i]) {
    pad.held[i] = false;
    pad.up[i] = true;
  }
}

void InputState::SetGamepadAxis(int gamepad, GamepadAxis axis, float value) {
  if (axis == GamepadAxis::Count) return;
  const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
  float clamped = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
  // Applies to triggers as well as sticks, and values outside the zone are not rescaled: 0.1
  // becomes 0, 0.2 stays 0.2.
  if (std::fabs(clamped) < STICK_DEAD_ZONE) clamped = 0.0f;
  gamepads[gamepad].axes[static_cast<size_t>(axis)] = clamped;
}

void InputState::RemoveGamepad(int gamepad) {
  const auto found = gamepads.find(gamepad);
  if (found == gamepads.end()) return;
  // Erasing the pad discards its flags, so the releases of held buttons move to removedUp, which
  // lasts until the next BeginFrame.
  for (size_t i = 0; i < Gamepad::BUTTONS; ++i)
    if (found->second.held[i]) removedUp[i] = true;
  gamepads.erase(found);
}

// Going through the setters makes only what was actually held report an up.
void InputState::ReleaseAll() {
  for (size_t i = 0; i < KEY_COUNT; ++i) SetKey(static_cast<Key>(i), false);
  for (int b = 0; b < MOUSE_BUTTONS; ++b) SetMouseButton(b, false);
  for (auto& [id, pad] : gamepads) {
    // The id is already in the map, so the setter's lookup inserts nothing while the loop walks
    // it.
    for (size_t i = 0; i < Gamepad::BUTTONS; ++i) SetGamepadButton(id, static_cast<GamepadButton>(i), false);
    pad.axes.fill(0.0f);
  }
  for (size_t i = 0; i < touches.size(); ++i) {
    // A touch with a pending end keeps Began and still finishes as Ended next frame, so a
    // completed tap survives the loss of focus.
    if (touches[i].phase != TouchPhase::Ended && !touchEndPending[i]) touches[i].phase = TouchPhase::Canceled;
  }
}

bool InputState::GetGamepadButton(GamepadButton button) const {
  const auto i = static_cast<size_t>(button);
  if (i >= Gamepad::BUTTONS) return false;
  return std::any_of(gamepads.begin(), gamepads.end(), [i](const auto& entry) { return entry.second.held[i]; });
}

bool InputState::GetGamepadButtonDown(GamepadButton button) const {
  const auto i = static_cast<size_t>(button);
  if (i >= Gamepad::BUTTONS) return false;
  return std::any_of(gamepads.begin(), gamepads.end(), [i](const auto& entry) { return entry.second.down[i]; });
}

bool InputState::GetGamepadButtonUp(GamepadButton button) const {
  const auto i = static_cast<size_t>(button);
  if (i >= Gamepad::BUTTONS) return false;
  if (removedUp[i]) return true;
  return std::any_of(gamepads.begin(), gamepads.end(), [i](const auto& entry) { return entry.second.up[i]; });
}

float InputState::GetGamepadAxis(GamepadAxis axis) const {
  const auto i = static_cast<size_t>(axis);
  if (i >= static_cast<size_t>(GamepadAxis::Count)) return 0.0f;
  float best = 0.0f;
  for (const auto& [id, pad] : gamepads) {
    (void)id;
    // Compares magnitudes but keeps the sign: 0.5 and -0.8 give -0.8. On a tie the lower id wins,
    // since the map is walked in id order.
    if (std::fabs(pad.axes[i]) > std::fabs(best)) best = pad.axes[i];
  }
  return best;
}

}  // namespace engine
