#pragma once
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/bicycle/Autopilot.h"

namespace game {

class Bicycle;
class BicycleControls;

// A tuning aid that flies whole attempts by itself: it pedals to top speed, engages the propeller once
// airborne and then holds a pitch band around a target altitude, so that configurations can be compared. It
// sits on its own object beside the bicycle, so that the bicycle's resets do not remove it, and it is off
// until switched on. It drives the bicycle only through the held control flags, that is only while the
// controls are enabled during a live attempt; it never resets the bicycle itself.
class AI_FlightBenchmark : public Autopilot {
 public:
  enum class State : int32_t { TakeOff = 0, Flight = 1 };
  enum class PropulsionMode : int32_t { LiftOffPropulsion = 0, FlightPropulsion = 1 };

  static constexpr int TARGET_FRAME_RATE = 30;
  // On the run-up it leans back below this forward speed (m/s) and forward from it on.
  static constexpr float TAKE_OFF_LEAN_SPEED = 10.0f;
  // Metres of altitude error are worth this many degrees of pitch band shift.
  static constexpr float ALTITUDE_ERROR_GAIN = 3.0f;
  // With energy saving, a climb still runs the propeller unless the bicycle is this far above the target.
  static constexpr float FALLING_ALTITUDE_MARGIN = -1.0f;

  engine::Ref<Bicycle> Bike;
  float targetAngle = 0.0f;
  float angleRange = 10.0f;
  float maxAngleVelocity = 1.0f;
  float maxStableAngleVelocity = 0.2f;
  float targetAltitude = 10.0f;
  float fallingSpeed = 1.0f;
  float tooLowDistance = 3.0f;
  bool conserveEnergy = false;
  float energySavingDelay = 2.0f;
  // The most the altitude error may shift the pitch band, degrees either way: far below a high target, the
  // band would otherwise stand the bicycle on its tail.
  float maxAltitudeCorrection = 1000.0f;
  // Once the energy is spent, the altitude it comes down to, so the glide ends in a landing rather than a stall
  // high above the ground; 0 or less keeps targetAltitude.
  float landingAltitude = 0.0f;
  State state = State::TakeOff;
  PropulsionMode propulsionMode = PropulsionMode::LiftOffPropulsion;

  static void Reflect(engine::TypeBuilder<AI_FlightBenchmark>& type);
  std::string TypeName() const override { return "AI_FlightBenchmark"; }
  // Writes the held flags before the controls derive the frame's values and after the bicycle's own step.
  int ExecutionOrder() const override { return -40; }

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // Switches the benchmark on or off. Switched off, it releases everything it held at once, as the player's
  // hands leaving the controls would, so the bicycle does not fly on with stale inputs.
  void SetBenchmarkEnabled(bool value);
  // Flips the switch; whether the benchmark is now on.
  bool ToggleBenchmark();

 private:
  void OnBikeReset();
  void TakeOffStep(const Bicycle& bike, BicycleControls& controls);
  void FlightStep(Bicycle& bike, BicycleControls& controls);
  bool AtTopSpeed(const Bicycle& bike) const;
  float AimedAltitude(const Bicycle& bike) const;
  engine::Routine EnergySavingAfterDelay();

  engine::Ref<Bicycle> subscribedBike;
  engine::Event<>::Token resetToken = 0;
  engine::RoutineHandle energySavingRoutine;
};

}  // namespace game
