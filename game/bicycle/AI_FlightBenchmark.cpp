/*
 * Flies the bicycle as a two-state machine run once per fixed step. TakeOff pedals and leans until
 * the rider reports top speed; Flight then steers pitch towards a band that moves with the
 * altitude error, and engages the propeller in the air. A delayed routine later switches the
 * propulsion mode, which is what lets energy saving cut the pedalling. A bicycle reset puts both
 * states back to the start and cancels that routine.
 */
#include "game/bicycle/AI_FlightBenchmark.h"

#include <algorithm>

#include "engine/core/Rotation.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/rider/BicycleRider.h"

namespace game {
namespace {

// Nose-up pitch in (-180, 180].
float PitchOf(const Bicycle& bike) {
  // Euler angles above 180 wrap to negative ones: 350 becomes -10, a slightly lowered nose, while
  // 180 itself stays.
  const float z = engine::Rotation::EulerAngles(bike.GetTransform().Rotation()).z;
  return z > 180.0f ? z - 360.0f : z;
}

}  // namespace

void AI_FlightBenchmark::Reflect(engine::TypeBuilder<AI_FlightBenchmark>& type) {
  using B = AI_FlightBenchmark;
  // The defaults repeat the member initialisers in the header, so change the two together.
  type.Field("Bike", &B::Bike)
      .Field("targetAngle", &B::targetAngle, 0.0f)
      .Field("angleRange", &B::angleRange, 10.0f)
      .Field("maxAngleVelocity", &B::maxAngleVelocity, 1.0f)
      .Field("maxStableAngleVelocity", &B::maxStableAngleVelocity, 0.2f)
      .Field("targetAltitude", &B::targetAltitude, 10.0f)
      .Field("fallingSpeed", &B::fallingSpeed, 1.0f)
      .Field("tooLowDistance", &B::tooLowDistance, 3.0f)
      .Field("conserveEnergy", &B::conserveEnergy, false)
      .Field("energySavingDelay", &B::energySavingDelay, 2.0f)
      .Field("maxAltitudeCorrection", &B::maxAltitudeCorrection, 1000.0f)
      .Field("landingAltitude", &B::landingAltitude, 0.0f)
      .Field("state", &B::state, State::TakeOff)
      .Field("propulsionMode", &B::propulsionMode, PropulsionMode::LiftOffPropulsion);
}

void AI_FlightBenchmark::Start() {
  engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
  state = State::TakeOff;
  propulsionMode = PropulsionMode::LiftOffPropulsion;
  // A benchmark placed in a scene without its bicycle set flies the scene's bicycle.
  if (!Bike) Bike = Bicycle::Instance();
  if (Bicycle* bike = Bike.Get()) {
    // Remembered apart from Bike, which is public and may be pointed elsewhere, so that OnDestroy
    // unsubscribes from the bicycle that issued the token.
    subscribedBike = bike;
    resetToken = bike->onBikeReset.Subscribe([this] { OnBikeReset(); });
  }
  SetEnabled(false);
}

void AI_FlightBenchmark::OnDestroy() {
  if (Bicycle* bike = subscribedBike.Get()) bike->onBikeReset.Unsubscribe(resetToken);
}

void AI_FlightBenchmark::OnBikeReset() {
  state = State::TakeOff;
  propulsionMode = PropulsionMode::LiftOffPropulsion;
  // A delay still counting from the last attempt must not switch this one to flight propulsion early.
  StopRoutine(energySavingRoutine);
}

void AI_FlightBenchmark::SetBenchmarkEnabled(bool value) {
  SetEnabled(value);
  if (value) return;
  if (Bicycle* bike = Bike.Get())
    if (BicycleControls* controls = bike->Controls()) controls->ClearControls();
}

bool AI_FlightBenchmark::ToggleBenchmark() {
  SetBenchmarkEnabled(!Enabled());
  return Enabled();
}

void AI_FlightBenchmark::FixedUpdate() {
  Bicycle* bike = Bike.Get();
  BicycleControls* controls = bike ? bike->Controls() : nullptr;
  // Ended attempts have their controls disabled: nothing to drive, and no propeller to engage on a wreck.
  if (!controls || !controls->Enabled() || !bike->Physics()) return;
  // The take-off step runs before the speed check, so it may just have pressed the forward lean.
  // That is released on the change of state, and flight steering begins with the next step.
  if (state == State::TakeOff) {
    TakeOffStep(*bike, *controls);
    if (AtTopSpeed(*bike)) {
      state = State::Flight;
      propulsionMode = PropulsionMode::LiftOffPropulsion;
      controls->SetTiltRightPressed(false);
    }
    return;
  }
  FlightStep(*bike, *controls);
}

void AI_FlightBenchmark::TakeOffStep(const Bicycle& bike, BicycleControls& controls) {
  controls.SetGoForwardPressed(true);
  // The leans are for the ground's standing and forward boosts; leaning forward over a bump in the air only
  // pitches the nose into the slope.
  const bool grounded = bike.IsOnGround();
  const float forwardSpeed = bike.Physics()->ForwardSpeed();
  controls.SetTiltLeftPressed(grounded && forwardSpeed < TAKE_OFF_LEAN_SPEED);
  controls.SetTiltRightPressed(grounded && forwardSpeed >= TAKE_OFF_LEAN_SPEED);
}

void AI_FlightBenchmark::FlightStep(Bicycle& bike, BicycleControls& controls) {
  const engine::RigidBody* body = bike.Body();
  if (!body) return;
  // Positive when too low. Aiming for 10 m at an altitude of 8 m gives 2 * 3 = 6, used below both
  // as degrees of band shift and as the measure for saving energy.
  const float error = (AimedAltitude(bike) - bike.GetAltitude()) * ALTITUDE_ERROR_GAIN;

  bool go = true;
  // The thresholds apply to the error after its gain: the default tooLowDistance of 3 is passed
  // more than 1 m below the aim. Nearer than that, up to a third of a metre above, it pedals only
  // while sinking faster than fallingSpeed.
  if (propulsionMode == PropulsionMode::FlightPropulsion && conserveEnergy)
    go = error > tooLowDistance || (error > FALLING_ALTITUDE_MARGIN && body->Velocity().y < -fallingSpeed);
  controls.SetGoForwardPressed(go);

  const float pitch = PitchOf(bike);
  const float pitchRate = body->AngularVelocity().z;
  // maxAltitudeCorrection must not be negative, since std::clamp needs its lower bound at or below
  // its upper one.
  const float shift = std::clamp(error, -maxAltitudeCorrection, maxAltitudeCorrection);
  // With the defaults and an error of 6, the band runs from 0 - 5 + 6 = 1 to 0 + 5 + 6 = 11
  // degrees.
  const float low = targetAngle - angleRange / 2.0f + shift;
  const float high = targetAngle + angleRange / 2.0f + shift;
  bool leanBack = false;
  bool leanForward = false;
  if (pitch < low) {
    // Below the band it leans back, but lets go once the nose already rises faster than
    // maxAngleVelocity, which limits overshoot. The branch for a pitch above the band mirrors
    // this.
    leanBack = pitchRate <= maxAngleVelocity;
  } else if (pitch > high) {
    leanForward = pitchRate >= -maxAngleVelocity;
  } else {
    // Inside the band it only damps rotation: a rate of 0.3 exceeds the default 0.2 and is met by
    // a forward lean, -0.3 by a backward one, and anything between -0.2 and 0.2 is left alone.
    leanForward = pitchRate > maxStableAngleVelocity;
    leanBack = pitchRate < -maxStableAngleVelocity;
  }
  controls.SetTiltLeftPressed(leanBack);
  controls.SetTiltRightPressed(leanForward);

  if (bike.IsInAir() && !bike.PropellerLockedIn) {
    bike.TogglePropulsionMode(false);
    // Stops a countdown still pending before starting another, so only one can change the mode.
    StopRoutine(energySavingRoutine);
    energySavingRoutine = StartRoutine(EnergySavingAfterDelay());
  }
}

float AI_FlightBenchmark::AimedAltitude(const Bicycle& bike) const {
  const BicyclePhysics* physics = bike.Physics();
  const bool spent = physics && !physics->HasEnergy();
  // The lower aim needs both spent energy and a positive landingAltitude; otherwise targetAltitude
  // holds.
  return spent && landingAltitude > 0.0f ? landingAltitude : targetAltitude;
}

bool AI_FlightBenchmark::AtTopSpeed(const Bicycle& bike) const {
  const BicycleRider* rider = bike.Rider();
  // Without a rider this stays false, and the benchmark never leaves TakeOff.
  return rider && rider->IsMaxSpeed();
}

engine::Routine AI_FlightBenchmark::EnergySavingAfterDelay() {
  // Until the delay ends the mode remains LiftOffPropulsion, so FlightStep keeps pedalling even
  // with conserveEnergy set.
  co_await engine::WaitForSeconds(energySavingDelay);
  propulsionMode = PropulsionMode::FlightPropulsion;
}

}  // namespace game
