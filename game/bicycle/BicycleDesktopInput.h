#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Bicycle;
class BicycleControls;

// Rides the bicycle from a keyboard or a game controller: go on Space, Up or W (a controller's A or right
// trigger), lean back on Left or A (stick or pad left), lean forward on Right or D (stick or pad right), and
// engage the propeller on Enter or E (a controller's Y). It writes the same held flags as the on-screen
// buttons, every frame while held and once when released, so both can be used in one ride (the right mouse
// button pedalling while the left one presses a lean button). The propeller key works when
// the pedal icon's drag would: in the air during a live attempt, after its first second (the bicycle starts
// each attempt dropping onto the slope). On the ground no touchdown could follow an engagement, so the
// attempt would never end.
class BicycleDesktopInput : public engine::Behaviour {
 public:
  // Stick deflection that counts as leaning, and trigger travel that counts as go.
  static constexpr float STICK_THRESHOLD = 0.5f;
  static constexpr float TRIGGER_THRESHOLD = 0.5f;
  // Input numbers its mouse buttons 0 left, 1 right, 2 middle.
  static constexpr int MOUSE_PEDAL_BUTTON = 1;
  // Seconds into an attempt before the propeller key works, as for the pedal icon.
  static constexpr float ENGAGE_START_DELAY = 1.0f;

  std::string TypeName() const override { return "BicycleDesktopInput"; }
  // Before the controls derive the frame's values from the held flags.
  int ExecutionOrder() const override { return -1; }

  void Awake() override;
  void Update() override;

 private:
  bool CanEngagePropeller() const;

  engine::Ref<Bicycle> bike;
  engine::Ref<BicycleControls> controls;
  bool go = false;
  bool leanBack = false;
  bool leanForward = false;
};

}  // namespace game
