#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace game {

class Bicycle;

// The player's three inputs (go, lean back, lean forward) as the held state the on-screen buttons, the
// keyboard and game controllers write, derived once per frame into the two values the simulation reads, so a
// physics step always sees a stable pair. While disabled (after an attempt ends) the values keep what was
// last written: the landing autopilots drive the bicycle that way.
class BicycleControls : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "BicycleControls"; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool GoForward() const { return goForward; }
  // -1 leans back (nose up), +1 leans forward (nose down); 0 for both or neither.
  float Tilt() const { return tilt; }
  Bicycle* Bike() const { return bike.Get(); }
  bool AlreadyPressedForward() const { return alreadyPressedForward; }
  bool TiltLeftPressed() const { return tiltLeftPressed; }
  bool TiltRightPressed() const { return tiltRightPressed; }
  bool GoForwardPressed() const { return goForwardPressed; }

  void SetTiltLeftPressed(bool value) { tiltLeftPressed = value; }
  void SetTiltRightPressed(bool value) { tiltRightPressed = value; }
  void SetGoForwardPressed(bool value) { goForwardPressed = value; }
  // Bypasses the held flag; lasts until the next frame's step while enabled.
  void OverrideGoForward(bool value) { goForward = value; }
  // Bypasses the held flags the same way (a replay restores the pair a step saw).
  void OverrideTilt(float value) { tilt = value; }
  // Engages the propeller with the engagement kick.
  void TogglePropulsionPressed();
  void ClearControls();
  void ControlsReset() { alreadyPressedForward = false; }

 private:
  engine::Ref<Bicycle> bike;
  engine::Event<>::Token resetToken = 0;
  bool goForward = false;
  float tilt = 0.0f;
  bool alreadyPressedForward = false;
  bool tiltLeftPressed = false;
  bool tiltRightPressed = false;
  bool goForwardPressed = false;
};

}  // namespace game
