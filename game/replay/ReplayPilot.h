#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayControls.h"

namespace game {

class Bicycle;

// Flies a recorded attempt again: in each physics step it writes the controls that step met when it was
// recorded, where the flight benchmark would write them (-40), engaging the propeller in the step it was; in
// each frame's update, before the controls derive their pair, the held flags of that frame.
class ReplayPilot : public engine::Behaviour {
 public:
  engine::Ref<Bicycle> bike;

  std::string TypeName() const override { return "ReplayPilot"; }
  int ExecutionOrder() const override { return -40; }
  void FixedUpdate() override;
  void Update() override;

  void Load(const std::vector<Replay::Frame>& recordedFrames);
  // From the attempt's reset on.
  void Begin() {
    playing = true;
    next = 0;
    nextFrame = 0;
  }
  size_t StepsPlayed() const { return next; }
  size_t FramesPlayed() const { return nextFrame; }
  // More steps ran than were recorded: the playback has left the recording.
  bool Overran() const { return overran; }

 private:
  std::vector<ReplayControls> steps;
  std::vector<ReplayControls> frames;
  size_t next = 0;
  size_t nextFrame = 0;
  bool playing = false;
  bool overran = false;
};

}  // namespace game
