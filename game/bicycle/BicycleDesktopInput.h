#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class BicycleControls;

// Rides the bicycle from a keyboard or a game controller: go on Space, Up or W (a controller's A or right
// trigger), lean back on Left or A (stick or pad left), lean forward on Right or D (stick or pad right), and
// engage the propeller on Enter or E (a controller's Y). It writes the same held flags as the on-screen
// buttons, and only when its own state changes, so both can be used in one ride.
class BicycleDesktopInput : public engine::Behaviour {
 public:
  // Stick deflection that counts as leaning, and trigger travel that counts as go.
  static constexpr float STICK_THRESHOLD = 0.5f;
  static constexpr float TRIGGER_THRESHOLD = 0.5f;
  // Input numbers its mouse buttons 0 left, 1 right, 2 middle.
  static constexpr int MOUSE_PEDAL_BUTTON = 1;

  std::string TypeName() const override { return "BicycleDesktopInput"; }
  // Before the controls derive the frame's values from the held flags.
  int ExecutionOrder() const override { return -1; }

  void Awake() override;
  void Update() override;

 private:
  engine::Ref<BicycleControls> controls;
  bool go = false;
  bool leanBack = false;
  bool leanForward = false;
};

}  // namespace game
