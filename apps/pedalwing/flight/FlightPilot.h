#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {
class AI_FlightBenchmark;
class Bicycle;
}  // namespace game

namespace pedalwing {

// The app's --autopilot: the flight benchmark (AI_FlightBenchmark) flies each attempt, and this restarts a
// while after each attempt ends, so the game plays itself. Like a player it now and then misjudges the
// landing and comes down nose first (drawn from the game's seeded random numbers, so a seed repeats it), so
// the demo shows crashes as well as landings.
class FlightPilot : public engine::Behaviour {
 public:
  // Seconds after an attempt ended before the next one starts.
  static constexpr float RESTART_DELAY = 4.0f;
  // Share of attempts whose landing goes wrong, and the height (m) below which it pushes the nose down.
  static constexpr float MISJUDGED_LANDING_CHANCE = 0.35f;
  static constexpr float MISJUDGED_ALTITUDE = 6.0f;
  // Only once the flight has been this high (m): the take-off's own dips are left alone.
  static constexpr float CRUISE_ALTITUDE = 8.0f;

  engine::Ref<game::AI_FlightBenchmark> benchmark;

  std::string TypeName() const override { return "FlightPilot"; }
  // After the benchmark's step, so the misjudged lean wins; before the controls read the held flags.
  int ExecutionOrder() const override { return -2; }

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void NewAttempt();

  engine::Ref<game::Bicycle> bike;
  float endedSeconds = 0.0f;
  bool misjudgeLanding = false;
  bool flownHigh = false;
};

}  // namespace pedalwing
