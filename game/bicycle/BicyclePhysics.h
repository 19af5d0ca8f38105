#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace game {

class Bicycle;
class SO_BicycleConfiguration;

// The flight model: each physics step it decides what pushes the bicycle (the pedalled rear wheel or the
// propeller), what that costs in energy, and applies thrust, drag, lift, rolling friction and the pitch
// torques of leaning and of propeller sway, all from the configuration's getters, so a swapped component
// changes the flight at once. Each frame it shakes the model, the ailerons and the rudder a little in the air.
//
// Forces are continuous (scaled by the step); energy changes by fixed amounts per step.
class BicyclePhysics : public engine::Behaviour {
 public:
  static constexpr float FORWARD_BOOST = 1.3f;
  static constexpr float FORWARD_BOOST_ENERGY_PENALTY = 1.2f;
  static constexpr float STANDING_BOOST = 1.8f;
  static constexpr float STANDING_BOOST_ENERGY_PENALTY = 1.5f;
  // Consumption values are thousandths of the full energy per step.
  static constexpr float ENERGY_SCALE = 1000.0f;
  // World x speed (m/s) from which the vertical drag acts in full.
  static constexpr float VERTICAL_DRAG_FULL_SPEED = 10.0f;
  static constexpr float MAX_LIFT = 9.8f;
  // The pedalling difficulty withholds nothing from this speed (m/s) up: 1 / 20.
  static constexpr float DIFFICULTY_SPEED_SCALE = 0.05f;
  static constexpr float SWAY_EASING = 0.1f;
  static constexpr float SWAY_NOISE_RATE = 2.0f;
  static constexpr float MIN_STABILITY = 1e-10f;
  // The airborne wobble rises this much per step, and eases back down by this share.
  static constexpr float WOBBLE_RISE = 0.005f;
  static constexpr float WOBBLE_EASING = 0.1f;
  static constexpr float WOBBLE_NOISE_X = 0.3f;
  static constexpr float WOBBLE_NOISE_Y = 0.7f;
  static constexpr float WOBBLE_MODEL_DEGREES = 7.0f;
  static constexpr float WOBBLE_AILERON_DEGREES = 200.0f;
  static constexpr float WOBBLE_RUDDER_DEGREES = 5.0f;
  // The engagement kick: a whole number in [-25, -19], times the switch turbulence.
  static constexpr int SHAKE_MIN = -25;
  static constexpr int SHAKE_MAX = -19;

  // Set by the tutorial's take-off and propeller steps: the nose-up pitch is capped. Cleared by every reset.
  bool TutorialLimits = false;

  std::string TypeName() const override { return "BicyclePhysics"; }
  // After the bicycle's own step (velocity history, boosts), before the wheels read their contacts.
  int ExecutionOrder() const override { return -20; }

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;

  Bicycle* Bike() const { return bike.Get(); }
  SO_BicycleConfiguration* BikeConfig() const { return bikeConfig.Get(); }
  float Energy() const { return energy; }
  // Energy left, or consumption off (after the attempt ended): every "has energy" test means this.
  bool HasEnergy() const;
  float ForwardSpeed() const { return forwardSpeed; }
  const engine::Vector3& Drag() const { return drag; }
  const engine::Vector3& PropulsionForce() const { return propulsionForce; }
  float WobbleInfluence() const { return wobbleInfluence; }
  float SwayInfluence() const { return swayInfluence; }
  // The lean torque the last step applied (after boosts and the tutorial limit).
  float LeanTorque() const { return leanTorque; }

  // Unclamped.
  void SetEnergy(float value) { energy = value; }
  // The nose-down kick when the propeller engages.
  void Shake();
  void RefreshMass();
  // The bicycle was put back at the start: what the last step measured (speed, drag, thrust) belongs to
  // the previous attempt and must not be read as this one's.
  void ForgetLastStep();

  // Withholds part of the thrust at low speed: 1 / difficulty of it at rest, all of it from 20 m/s.
  static engine::Vector3 ApplyPedallingDifficulty(const engine::Vector3& force, float speed, float difficulty);

 private:
  void FlightModel();
  void EaseWobble();
  bool ShouldApplyRollingFriction(int wheelsOnGround) const;
  void ApplyTutorialLimit();

  engine::Ref<Bicycle> bike;
  engine::Ref<SO_BicycleConfiguration> bikeConfig;
  engine::Vector3 drag{0.0f};
  float forwardSpeed = 0.0f;
  engine::Vector3 propulsionForce{0.0f};
  float wobbleInfluence = 0.0f;
  float wobbleInfluenceTarget = 0.0f;
  float swayInfluence = 0.0f;
  float energy = 1.0f;
  float leanTorque = 0.0f;
};

}  // namespace game
