#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {
class Bicycle;
}

namespace pedalwing {

// The app's --autopilot: rides the bicycle as a player would (pedal down the run-up, engage the propeller
// once clearly airborne, climb while the energy lasts, glide and flare rear wheel first), and restarts a while
// after each attempt ends, so the game plays itself. Like a player it sometimes misjudges the landing and
// comes down nose first (drawn from the game's seeded random numbers, so a seed repeats it), so the demo
// shows crashes as well as landings. It sits on an object of its own: the bicycle's reset
// removes the autopilots on the bicycle.
class FlightPilot : public engine::Behaviour {
 public:
  static constexpr float CLIMB_PITCH = 8.0f;
  static constexpr float GLIDE_PITCH = -5.0f;
  static constexpr float FLARE_ALTITUDE = 4.0f;
  static constexpr float FLARE_PITCH = 8.0f;
  static constexpr int TAKE_OFF_FRAMES = 8;
  static constexpr float TAKE_OFF_ALTITUDE = 1.0f;
  static constexpr float TAKE_OFF_SPEED = 10.0f;
  // Seconds after an attempt ended before the next one starts.
  static constexpr float RESTART_DELAY = 4.0f;
  // Share of attempts whose landing goes wrong, and the nose-down pitch against the slope they come in at.
  static constexpr float MISJUDGED_LANDING_CHANCE = 0.35f;
  static constexpr float MISJUDGED_PITCH = -25.0f;

  std::string TypeName() const override { return "FlightPilot"; }
  // Before the controls read the frame's held flags.
  int ExecutionOrder() const override { return -2; }

  void Start() override;
  void Update() override;

 private:
  float Pitch() const;
  float SlopeAngle() const;
  void HoldPitch(float target, float band);

  engine::Ref<game::Bicycle> bike;
  void NewAttempt();

  int airborneFrames = 0;
  float endedSeconds = 0.0f;
  bool misjudgeLanding = false;
};

}  // namespace pedalwing
