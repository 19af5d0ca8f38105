/*
 * Moves the bicycle by forces in the fixed step and adds a visual wobble each frame. FlightModel
 * reads the body's velocity, the controls and the configuration, settles the energy, then applies
 * the forces and torques. EaseWobble follows it and sets the wobble strength, which Update turns
 * into angles for the model, ailerons and rudder. Speed, drag, thrust and lean torque stay in
 * members, so the getters report the last step until ForgetLastStep clears them.
 */
#include "game/bicycle/BicyclePhysics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/core/Rotation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/bicycle/Aileron.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/bicycle/Wheel.h"
#include "game/core/Constants.h"

namespace game {

using engine::Vector3;

void BicyclePhysics::Awake() {
  bike = GetSceneObject().GetComponent<Bicycle>();
  if (Bicycle* own = bike.Get()) bikeConfig = own->Configuration;
}

bool BicyclePhysics::HasEnergy() const {
  const Bicycle* own = bike.Get();
  return energy > 0.0f || (own && !own->EnergyConsumptionEnabled());
}

Vector3 BicyclePhysics::ApplyPedallingDifficulty(const Vector3& force, float speed, float difficulty) {
  // A negative speed counts as 0, since pow gives NaN for a negative base with a fractional
  // exponent. At difficulty 2 and 10 m/s, a is 0.5 squared, 0.25, and the factor is 0.5 + 0.25 *
  // 0.5 = 0.625. Difficulty 1 gives 1 at any speed.
  const float a = std::pow(std::max(speed, 0.0f) * DIFFICULTY_SPEED_SCALE, difficulty);
  const float factor = 1.0f / difficulty + engine::Mathf::Clamp01(a) * (1.0f - 1.0f / difficulty);
  return force * factor;
}

void BicyclePhysics::FixedUpdate() {
  FlightModel();
  EaseWobble();
}

// Uses the bicycle without a null check, relying on the one FlightModel makes before calling.
// Pedalling lifts the friction only in wheel mode with energy left; a propeller run on the ground
// still has it.
bool BicyclePhysics::ShouldApplyRollingFriction(int wheelsOnGround) const {
  if (wheelsOnGround == 0) return false;
  const Bicycle* own = bike.Get();
  const BicycleControls* controls = own->Controls();
  const bool pedalling =
      own->PropulsionMode() == Enums::PropulsionMode::BikeWheel && controls && controls->GoForward() && HasEnergy();
  return !pedalling;
}

void BicyclePhysics::FlightModel() {
  Bicycle* own = bike.Get();
  const SO_BicycleConfiguration* config = bikeConfig.Get();
  engine::RigidBody* body = own ? own->Body() : nullptr;
  if (!own || !config || !body) return;
  const engine::Transform& transform = GetTransform();

  const Vector3 worldVelocity = body->Velocity();
  const Vector3 localVelocity = glm::inverse(body->Rotation()) * worldVelocity;
  forwardSpeed = localVelocity.x;
  // The speed is measured before this return, so it stays current after a crash, while energy,
  // drag and thrust keep their last values.
  if (own->Crashed()) return;

  const BicycleControls* controls = own->Controls();
  const bool go = controls && controls->GoForward();
  const float tilt = controls ? controls->Tilt() : 0.0f;
  const int wheelsOnGround = own->WheelsOnGround();
  const bool propellerMode = own->PropulsionMode() == Enums::PropulsionMode::Propeller;
  const Vector3 forward = transform.Right();

  propulsionForce = Vector3(0.0f);
  float consumption = 0.0f;
  // Gliding regains energy; with none left (and consumption on) nothing comes back.
  if (wheelsOnGround == 0 && propellerMode && HasEnergy()) consumption = -config->GetEnergyRegeneration();

  if (propellerMode) {
    if (go && HasEnergy()) {
      propulsionForce = forward * config->GetPropellerThrust();
      if (wheelsOnGround > 0)
        propulsionForce = ApplyPedallingDifficulty(propulsionForce, forwardSpeed, config->GetPedallingDifficulty());
      // Assigned, not added, so thrust in the air replaces the gliding gain set above.
      consumption = config->GetPropellerEnergyConsumption();
    }
  } else {
    const Wheel* rear = own->Parts() ? own->Parts()->rearWheel.Get() : nullptr;
    if (go && rear && rear->TouchingGround() && HasEnergy()) {
      // Horizontal whatever the pitch or the slope.
      propulsionForce = ApplyPedallingDifficulty(Vector3(config->GetWheelThrust(), 0.0f, 0.0f), forwardSpeed,
                                                 config->GetPedallingDifficulty());
      consumption = config->GetWheelEnergyConsumption();
      if (own->ForwardBoost()) consumption *= FORWARD_BOOST_ENERGY_PENALTY;
      if (own->StandingBoost()) consumption *= STANDING_BOOST_ENERGY_PENALTY;
    }
  }

  // The thrust is already decided, so the step that empties the energy still pushes in full. A
  // consumption of 2 takes 0.002 per step, and a negative one adds. The clamp also bounds whatever
  // SetEnergy stored.
  if (own->EnergyConsumptionEnabled()) energy -= consumption / ENERGY_SCALE;
  energy = engine::Mathf::Clamp01(energy);

  const float lx = localVelocity.x;
  const float ly = localVelocity.y;
  // Speed times its absolute value grows with the square but keeps the sign, so drag opposes
  // motion both ways: at lx -4 and a coefficient of 0.1 it is +1.6.
  drag.x = -config->GetHorizontalDrag() * lx * std::abs(lx);
  // At a world x speed of 5 half the vertical drag acts, and at 0 or backwards none.
  drag.y = -config->GetVerticalDrag() * ly * std::abs(ly) *
           engine::Mathf::Clamp01(worldVelocity.x / VERTICAL_DRAG_FULL_SPEED);
  drag.z = 0.0f;
  body->AddRelativeForce(drag);

  // Capped from above only: moving backwards pulls down without limit.
  body->AddRelativeForce(
      Vector3(0.0f, std::min(forwardSpeed * std::abs(forwardSpeed) * config->GetLift(), MAX_LIFT), 0.0f));

  if (wheelsOnGround > 0) {
    if (own->ForwardBoost()) {
      propulsionForce *= FORWARD_BOOST;
      leanTorque = 0.0f;
    } else if (own->StandingBoost()) {
      propulsionForce *= STANDING_BOOST;
      leanTorque = 0.0f;
    } else {
      leanTorque = -tilt * config->GetGroundSpinStrength();
    }
  } else {
    // Positive tilt gives a negative torque about z, which pitches the nose down.
    leanTorque = -tilt * config->GetAirSpinStrength();
  }

  // The sway follows the go control in the air whatever the energy.
  const float swayTarget = wheelsOnGround == 0 && propellerMode && go ? 1.0f : 0.0f;
  swayInfluence += (swayTarget - swayInfluence) * SWAY_EASING;
  const float tau = engine::Time::GameTime();
  const float noise = engine::Noise::Perlin(SWAY_NOISE_RATE * tau, 0.0f);
  // Taking 0.5 off the noise lets the sway push either way, and the stability floor prevents a
  // division by zero.
  body->AddTorque(
      Vector3(0.0f, 0.0f, (noise - 0.5f) * swayInfluence / std::max(config->GetStability(), MIN_STABILITY)));

  if (ShouldApplyRollingFriction(wheelsOnGround)) body->AddForce(Vector3(-forwardSpeed, 0.0f, 0.0f));

  // Has to come before the lean torque is applied, because the limit may zero it.
  if (TutorialLimits) ApplyTutorialLimit();

  body->AddForce(propulsionForce);
  body->AddTorque(Vector3(0.0f, 0.0f, leanTorque));
}

void BicyclePhysics::ApplyTutorialLimit() {
  engine::RigidBody* body = bike->Body();
  const Vector3 euler = engine::Rotation::EulerAngles(body->Rotation());
  // Folds the angle into -180 to 180: 350 becomes -10, a slight nose-down that must not count as
  // past the limit.
  const float pitch = euler.z >= 180.0f ? euler.z - 360.0f : euler.z;
  if (pitch <= Constants::TUT_MAX_BICYCLE_ROTATION_Z) return;
  body->SetRotation(engine::Rotation::Euler(euler.x, euler.y, Constants::TUT_MAX_BICYCLE_ROTATION_Z));
  leanTorque = 0.0f;
}

void BicyclePhysics::EaseWobble() {
  const Bicycle* own = bike.Get();
  const bool airborne = own && own->WheelsOnGround() == 0;
  const bool connected = own && own->Parts() && own->Parts()->DetachablePartsConnected();
  const float target = airborne && connected ? 1.0f : 0.0f;
  wobbleInfluenceTarget = target;
  // Rises evenly, from 0 to 1 in 200 steps, but falls by a tenth of the gap: 1, 0.9, 0.81.
  if (target > wobbleInfluence) {
    wobbleInfluence = engine::Mathf::Clamp01(wobbleInfluence + WOBBLE_RISE);
  } else {
    wobbleInfluence += (target - wobbleInfluence) * WOBBLE_EASING;
  }
}

void BicyclePhysics::Update() {
  const Bicycle* own = bike.Get();
  const BicycleParts* parts = own ? own->Parts() : nullptr;
  if (!parts) return;
  const float tau = engine::Time::GameTime();
  const float step = engine::Time::FixedDeltaTime();
  const float a = engine::Noise::Perlin(WOBBLE_NOISE_X * tau, WOBBLE_NOISE_Y * tau);
  // Samples the same noise one fixed step further on, so b - a follows how fast the model's roll
  // is changing, and the ailerons answer that change, not the angle.
  const float b = engine::Noise::Perlin(WOBBLE_NOISE_X * tau + step, WOBBLE_NOISE_Y * tau + step);
  if (engine::SceneObject* wrapper = parts->modelWrapper.Get())
    wrapper->GetTransform().SetLocalEulerAngles(
        Vector3((a - 0.5f) * wobbleInfluence * WOBBLE_MODEL_DEGREES, 0.0f, 0.0f));
  const float angle = (b - a) * wobbleInfluence * WOBBLE_AILERON_DEGREES;
  for (const engine::Ref<Aileron>& aileron : parts->Ailerons()) {
    if (Aileron* live = aileron.Get()) {
      const float signedAngle = live->side == Enums::Side::Left ? angle : -angle;
      live->GetTransform().SetLocalEulerAngles(Vector3(signedAngle, 0.0f, 0.0f));
    }
  }
  if (engine::SceneObject* rudder = parts->rudder.Get()) {
    const float yaw = (engine::Noise::Perlin(tau, tau) - 0.5f) * wobbleInfluence * WOBBLE_RUDDER_DEGREES;
    rudder->GetTransform().SetLocalEulerAngles(Vector3(0.0f, 0.0f, yaw));
  }
}

void BicyclePhysics::Shake() {
  const Bicycle* own = bike.Get();
  const SO_BicycleConfiguration* config = bikeConfig.Get();
  engine::RigidBody* body = own ? own->Body() : nullptr;
  if (!body || !config) return;
  // The integer range leaves out its upper bound, so the + 1 lets SHAKE_MAX itself come up.
  const auto r = static_cast<float>(engine::Random::Range(SHAKE_MIN, SHAKE_MAX + 1));
  body->AddTorque(Vector3(0.0f, 0.0f, config->GetPropellerSwitchTurbulence() * r));
}

// Energy, wobble and sway are left as they are.
void BicyclePhysics::ForgetLastStep() {
  forwardSpeed = 0.0f;
  drag = engine::Vector3(0.0f);
  propulsionForce = engine::Vector3(0.0f);
  leanTorque = 0.0f;
}

// The flight step does not set the mass, so this has to run when the configuration's mass changes.
void BicyclePhysics::RefreshMass() {
  const Bicycle* own = bike.Get();
  const SO_BicycleConfiguration* config = bikeConfig.Get();
  if (engine::RigidBody* body = own ? own->Body() : nullptr; body && config) body->SetMass(config->GetMass());
}

}  // namespace game
