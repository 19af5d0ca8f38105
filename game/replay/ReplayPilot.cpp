/*
 * Feeds a recording back into the bicycle through two separate cursors, one moving on per physics
 * step and one per frame. Both stand still unless the pilot is playing.
 */
#include "game/replay/ReplayPilot.h"

#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"

namespace game {

void ReplayPilot::Load(const std::vector<Replay::Frame>& recordedFrames) {
  steps.clear();
  frames.clear();
  for (const Replay::Frame& frame : recordedFrames) {
    frames.push_back(frame.controls);
    // The steps of the frames join into one flat list, so a physics step need not know its frame:
    // frames of 2 and 1 steps fill indices 0 to 2.
    steps.insert(steps.end(), frame.steps.begin(), frame.steps.end());
  }
}

void ReplayPilot::Update() {
  if (!playing || nextFrame >= frames.size()) return;
  const ReplayControls& held = frames[nextFrame++];
  // Only the held flags: the controls derive their pair from them next.
  Bicycle* own = bike.Get();
  if (BicycleControls* controls = own ? own->Controls() : nullptr) held.ApplyHeld(*controls);
}

void ReplayPilot::FixedUpdate() {
  if (!playing) return;
  if (next >= steps.size()) {
    overran = true;
    return;
  }
  const ReplayControls& step = steps[next++];
  Bicycle* own = bike.Get();
  if (BicycleControls* controls = own ? own->Controls() : nullptr) step.Apply(*own, *controls);
}

}  // namespace game
