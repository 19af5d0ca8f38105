#include "game/bicycle/BicycleDesktopInput.h"

#include "engine/platform/Input.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/progress/BicycleRecords.h"

namespace game {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::Key;

void BicycleDesktopInput::Awake() {
  bike = GetSceneObject().GetComponent<Bicycle>();
  controls = GetSceneObject().GetComponent<BicycleControls>();
}

bool BicycleDesktopInput::CanEngagePropeller() const {
  const Bicycle* ridden = bike.Get();
  const BicycleRecords* records = ridden ? ridden->Records() : nullptr;
  return ridden && records && !ridden->AttemptEnded() && ridden->IsInAir() && records->LevelTime() > ENGAGE_START_DELAY;
}

void BicycleDesktopInput::Update() {
  BicycleControls* target = controls.Get();
  if (!target) return;
  const float stick = Input::GetGamepadAxis(GamepadAxis::LeftX);
  // The right mouse button pedals, so that a mouse alone can pedal and press a lean button at once (the
  // left button is the pointer on the screen's buttons; a touch screen uses two thumbs).
  const bool goNow = Input::GetKey(Key::Space) || Input::GetKey(Key::Up) || Input::GetKey(Key::W) ||
                     Input::GetMouseButton(MOUSE_PEDAL_BUTTON) || Input::GetGamepadButton(GamepadButton::A) ||
                     Input::GetGamepadAxis(GamepadAxis::RightTrigger) > TRIGGER_THRESHOLD;
  const bool backNow = Input::GetKey(Key::Left) || Input::GetKey(Key::A) ||
                       Input::GetGamepadButton(GamepadButton::DPadLeft) || stick < -STICK_THRESHOLD;
  const bool forwardNow = Input::GetKey(Key::Right) || Input::GetKey(Key::D) ||
                          Input::GetGamepadButton(GamepadButton::DPadRight) || stick > STICK_THRESHOLD;
  // Held, the flag is written every frame, so letting go of an on-screen button meanwhile does not drop it;
  // released, it is written once, so a screen button held meanwhile keeps it.
  if (goNow || go) target->SetGoForwardPressed(goNow);
  if (backNow || leanBack) target->SetTiltLeftPressed(backNow);
  if (forwardNow || leanForward) target->SetTiltRightPressed(forwardNow);
  go = goNow;
  leanBack = backNow;
  leanForward = forwardNow;
  const bool engage =
      Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::E) || Input::GetGamepadButtonDown(GamepadButton::Y);
  if (engage && CanEngagePropeller()) target->TogglePropulsionPressed();
}

}  // namespace game
