#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayControls.h"

namespace game {

class Bicycle;

// Notes the controls of every physics step as the simulation meets them: after the pilots have written them
// (the flight benchmark runs at -40, the simulator's hands-off switch at -39) and before the bicycle reads
// them (-30 on); and, after each frame's update, the held flags the frame derived the controls from (what a
// player's input or a later autopilot left). Whoever drives the frames takes each frame's with TakeFrame.
class ReplayRecorder : public engine::Behaviour {
 public:
  engine::Ref<Bicycle> bike;

  std::string TypeName() const override { return "ReplayRecorder"; }
  int ExecutionOrder() const override { return -38; }
  void FixedUpdate() override;
  void LateUpdate() override;

  // From the attempt's reset on: nothing is noted before, and the propeller is not yet engaged. A reset inside
  // a physics step that this recorder already noted (a fade's end resets the bicycle late in the step) keeps
  // that step's controls: the rest of the step, its simulation included, belongs to the new attempt.
  void Restart();
  bool Recording() const { return recording; }
  // The steps noted since the last call, and the flags of the frame's update.
  Replay::Frame TakeFrame(float seconds);

 private:
  std::vector<ReplayControls> steps;
  ReplayControls frameControls;
  bool recording = false;
  bool propellerWasLockedIn = false;
  // The physics step the last note was made in, and the note.
  uint64_t notedStep = 0;
  ReplayControls noted;
};

}  // namespace game
