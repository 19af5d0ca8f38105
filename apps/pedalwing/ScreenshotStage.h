#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace pedalwing {

// Brings a run (a screenshot, or a window or browser page stepped at the same fixed step) to one of the flight
// screen's states by playing the attempt the way a player would: the flight benchmark rides and flies, and the
// stage takes the controls or presses a button only where the state asks for it. Nothing restarts, so the end
// screen stays until the screenshot is taken.
//   flight:  the benchmark flies;
//   reward:  it flies to its landing, whose unlock (a fresh store's first long flight) brings the reward screen;
//   landed:  as reward, and the reward is claimed a second after it appears, leading to the landed screen;
//   crashed: a few seconds into the powered flight the stage pushes the nose down until the bicycle hits the
//            ground; the crashed screen follows the rider's get-up.
class ScreenshotStage : public engine::Behaviour {
 public:
  enum class Stage { Flight, Reward, Landed, Crashed };

  // Seconds of powered flight before the crashed stage dives.
  static constexpr float DIVE_AFTER_SECONDS = 0.5f;
  // Seconds the reward screen shows before the landed stage claims it.
  static constexpr float CLAIM_AFTER_SECONDS = 1.0f;

  static std::optional<Stage> Parse(std::string_view name);

  Stage stage = Stage::Flight;

  std::string TypeName() const override { return "ScreenshotStage"; }
  // Before the controls read the held flags, after the benchmark wrote its own.
  int ExecutionOrder() const override { return -2; }
  void Update() override;

 private:
  bool started = false;
  bool diving = false;
  bool reported = false;
  bool endScreenReported = false;
  float rewardShownSeconds = 0.0f;
};

}  // namespace pedalwing
