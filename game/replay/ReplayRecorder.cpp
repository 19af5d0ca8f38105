/*
 * Gathers the controls of the physics steps in a list that TakeFrame empties into one frame of the
 * replay, with the flags LateUpdate last captured. Nothing is gathered until Restart has been
 * called.
 */
#include "game/replay/ReplayRecorder.h"

#include <utility>

#include "engine/core/Time.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"

namespace game {

void ReplayRecorder::Restart() {
  const bool stepNoted = recording && engine::Time::InFixedStep() && notedStep == engine::Time::FixedStepCount();
  recording = true;
  steps.clear();
  if (stepNoted) {
    // The carried step keeps its controls but not an engagement, which belonged to the attempt
    // before.
    noted.engage = ReplayControls::Engage::None;
    steps.push_back(noted);
  }
  const Bicycle* own = bike.Get();
  propellerWasLockedIn = own && own->PropellerLockedIn;
}

Replay::Frame ReplayRecorder::TakeFrame(float seconds) {
  Replay::Frame frame;
  frame.seconds = seconds;
  frame.controls = frameControls;
  // The exchange leaves an empty list, so no step lands in two frames.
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
  // Only the change to locked in is noted: locked for three steps running, the propeller is marked
  // as engaging in the first alone.
  if (own && own->PropellerLockedIn && !propellerWasLockedIn) {
    step.engage =
        own->PropellerEngagedWithTurbulence() ? ReplayControls::Engage::WithTurbulence : ReplayControls::Engage::Plain;
  }
  propellerWasLockedIn = own && own->PropellerLockedIn;
  notedStep = engine::Time::FixedStepCount();
  noted = step;
  steps.push_back(step);
}

}  // namespace game
