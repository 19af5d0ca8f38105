/*
 * Restarts an ended attempt when the player presses R or the gamepad's Start button.
 */
#include "apps/pedalwing/flight/RestartInput.h"

#include "engine/platform/Input.h"
#include "game/bicycle/Bicycle.h"

namespace pedalwing {

void RestartInput::Update() {
  const bool asked = engine::Input::GetKeyDown(engine::Key::R) ||
                     engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start);
  if (!asked) return;
  game::Bicycle* bike = game::Bicycle::Instance();
  // A press in mid-ride or during a running reset is dropped, not remembered.
  if (bike && bike->AttemptEnded() && !bike->IsReseting()) bike->FadeBicycleReset();
}

}  // namespace pedalwing
