#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {
class AI_FlightBenchmark;
class Bicycle;
}  // namespace game

namespace pedalwing {

// The simulator's careless pilot: the flight benchmark rides the run-up and takes off, and once it has engaged
// the propeller this switches it off, which lets go of every control for the rest of the attempt. What it flies
// is what the flight model gives a player who touches nothing after the take-off.
class HandsOffPilot : public engine::Behaviour {
 public:
  engine::Ref<game::Bicycle> bike;
  engine::Ref<game::AI_FlightBenchmark> benchmark;

  std::string TypeName() const override { return "HandsOffPilot"; }
  // After the benchmark's own step, in the step it engaged the propeller.
  int ExecutionOrder() const override { return -39; }
  void FixedUpdate() override;
};

}  // namespace pedalwing
