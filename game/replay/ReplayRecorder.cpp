#include "game/replay/ReplayRecorder.h"

#include <utility>

#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"

namespace game {

void ReplayRecorder::Restart() {
  recording = true;
  steps.clear();
  const Bicycle* own = bike.Get();
  propellerWasLockedIn = own && own->PropellerLockedIn;
}

Replay::Frame ReplayRecorder::TakeFrame(float seconds) {
  Replay::Frame frame;
  frame.seconds = seconds;
  frame.controls = frameControls;
  frame.steps = std::exchange(steps, {});
  return frame;
}

void ReplayRecorder::LateUpdate() {
  if (!recording) return;
  const Bicycle* own = bike.Get();
  if (const BicycleControls* controls = own ? own->Controls() : nullptr)
    frameControls = ReplayControls::Capture(*controls);
}

void ReplayRecorder::FixedUpdate() {
  if (!recording) return;
  Bicycle* own = bike.Get();
  const BicycleControls* controls = own ? own->Controls() : nullptr;
  ReplayControls step = controls ? ReplayControls::Capture(*controls) : ReplayControls();
  if (own && own->PropellerLockedIn && !propellerWasLockedIn) {
    step.engage = own->PropellerEngagedWithTurbulence() ? ReplayControls::Engage::WithTurbulence
                                                        : ReplayControls::Engage::Plain;
  }
  propellerWasLockedIn = own && own->PropellerLockedIn;
  steps.push_back(step);
}

}  // namespace game
