#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"

namespace engine {
class Transform;
}

namespace pedalwing {

// The test scene's rider: a winged bicycle that pedals down the slope, takes off, glides and lands or crashes,
// moved kinematically in the riding plane (no physics yet), with the main camera following it. Keys: hold
// Right or D (gamepad A) to pedal, Left or A to brake, Space (gamepad B) to take off, Up/Down or W/S (left
// stick) to climb or dive, R to start again. With the autopilot it rides the whole course on its own and
// lands after about 3 km of flight.
class DemoGlider : public engine::Behaviour {
 public:
  enum class Phase { Ready, RunUp, Airborne, Landed, Crashed };

  DemoGlider(bool autopilot, engine::Transform& camera);

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  Phase CurrentPhase() const { return phase; }
  float Distance() const { return position.x - START_X; }
  float FlightDistance() const { return flightDistance; }
  float Altitude() const;
  bool Autopilot() const { return autopilot; }

  static constexpr float START_X = 20.0f;
  // Where the autopilot leaves the ground and where it starts to come down.
  static constexpr float TAKE_OFF_SPEED = 15.0f;
  static constexpr float AUTOPILOT_DESCENT_X = 3000.0f;
  // Touching down faster than this (m/s into the ground) is a crash.
  static constexpr float CRASH_IMPACT_SPEED = 6.0f;

 private:
  struct Controls {
    bool pedal = false;
    bool brake = false;
    bool takeOff = false;
    float pitch = 0.0f;  // −1 dive .. +1 climb
  };
  Controls ReadControls() const;
  Controls AutopilotControls() const;
  void Reset();
  void Place();

  bool autopilot;
  engine::Transform* camera;
  Phase phase = Phase::Ready;
  engine::Vector2 position{0.0f};  // x along the slope, y up
  engine::Vector2 velocity{0.0f};
  float phaseTime = 0.0f;
  float takeOffX = 0.0f;
  float flightDistance = 0.0f;
  float tumble = 0.0f;  // degrees rolled onto the side after a crash
  engine::Vector3 cameraVelocity{0.0f};
  bool cameraPlaced = false;
};

}  // namespace pedalwing
