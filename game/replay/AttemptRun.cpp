/*
 * Flies one attempt under the caller's control: Build makes the scene and fits the parts, Start
 * runs the first frame and resets the bicycle, and RunFrame is then called until the attempt is
 * over. Start and Reset share ResetOn, which puts the random state, the recording, the recorders
 * and the watch back to the beginning together. The watch decides when the attempt has ended and
 * what it achieved, while the recording gathers the definition and frames needed to fly it again.
 */
#include "game/replay/AttemptRun.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/replay/AttemptWatch.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/TrajectoryRecorder.h"

namespace game {
namespace {

using Kind = SO_BicycleComponent::Kind;

}  // namespace

AttemptRun::AttemptRun() = default;

AttemptRun::~AttemptRun() = default;

// The replay's store and frames are not part of a Setup: the caller has to provide the store
// before Build and play the frames itself. The clock is always set here, and record stays false.
AttemptRun::Setup AttemptRun::SetupOf(const Replay& replay) {
  Setup setup;
  setup.seed = replay.seed;
  setup.randomState = replay.randomState;
  setup.propeller = replay.propeller;
  setup.chain = replay.chain;
  setup.wings = replay.wings;
  setup.attemptSeconds = replay.attemptSeconds;
  setup.clock = std::pair{replay.startTime, replay.startStep};
  return setup;
}

// The result is filled into a copy, so this can be called in the middle of an attempt without
// touching what is still being recorded.
Replay AttemptRun::Recording() const {
  Replay replay = recording;
  replay.result = Result();
  return replay;
}

std::string AttemptRun::Build(engine::Engine& running, const engine::AssetRegistry& registry, const Setup& wanted) {
  engine = &running;
  setup = wanted;
  recording = Replay();
  recording.seed = setup.seed;
  recording.propeller = setup.propeller;
  recording.chain = setup.chain;
  recording.wings = setup.wings;
  recording.attemptSeconds = setup.attemptSeconds;
  // Before the fitting below saves its choice: the store as the attempt found it.
  recording.store = Replay::Snapshot(engine::PlayerStore::Current());

  // Seeded before the scene is built because building draws random numbers. The attempt's own
  // random state is put in later, by ResetOn.
  engine::Random::InitState(setup.seed);
  FlightSceneBuilder::Options options;
  options.worldAwake = false;
  bike = FlightSceneBuilder::Build(running, registry, options);
  if (!bike) return "the flight scene could not be built from the content";

  SO_BicycleConfiguration* configuration = bike->Configuration.Get();
  const auto* catalog = registry.Find<SO_BicycleComponentsCatalog>(FlightSceneBuilder::COMPONENTS_CATALOG);
  if (configuration && catalog) {
    if (!setup.propeller.empty()) configuration->SetPropeller(catalog->Find(Kind::Propeller, setup.propeller));
    if (!setup.chain.empty()) configuration->SetChainWheel(catalog->Find(Kind::Chain, setup.chain));
    if (!setup.wings.empty()) configuration->SetWings(catalog->Find(Kind::Wings, setup.wings));
    // The order matters: the visuals are brought up to date with the fitted components first, then
    // the parts are looked up in them, and the mass follows from the final configuration.
    bike->RefreshConfigurationVisuals();
    if (BicycleParts* parts = bike->Parts()) {
      parts->FindPropeller();
      parts->FindAilerons();
    }
    if (BicyclePhysics* physics = bike->Physics()) physics->RefreshMass();
  }

  return {};
}

void AttemptRun::Start(float frameSeconds, const std::function<void()>& afterFirstFrame,
                       const std::function<void()>& afterReset) {
  // After the caller's pilot, so that everything is made in the order the simulator always made it.
  engine::SceneObject& probes = engine->Scenes().ActiveScene().CreateObject("TrajectoryRecorder");
  auto& hash = probes.AddComponent<TrajectoryRecorder>();
  hash.bike = bike;
  trajectory = engine::Ref<TrajectoryRecorder>(&hash);
  // Without this the recorder reference stays empty, and ResetOn and RunFrame skip the recording
  // of frames.
  if (setup.record) {
    auto& controls = probes.AddComponent<ReplayRecorder>();
    controls.bike = bike;
    recorder = engine::Ref<ReplayRecorder>(&controls);
  }
  // Calls the builder's RunFrame and not the member, so this starting frame never enters the
  // recording.
  FlightSceneBuilder::RunFrame(*engine, frameSeconds);
  if (afterFirstFrame) afterFirstFrame();

  FlightSceneBuilder::WakeWorld(*bike);
  // Has to happen before ResetOn, which reads the clock for the recording and for the watch. If a
  // replay began at step 500 and the count stands at 1, the count is moved to 500 and the elapsed
  // time is measured from there.
  if (setup.clock &&
      (setup.clock->second != engine::Time::FixedStepCount() || setup.clock->first != engine->ExactGameTime()))
    engine->WarpClock(setup.clock->first, setup.clock->second);
  ResetOn(setup.randomState);
  if (afterReset) afterReset();
}

// The seed, the fitted components and the time limit stay as Build set them; only the store
// snapshot and the random state are renewed.
void AttemptRun::Reset(const engine::RandomState& randomState) {
  // What the attempts before stored is part of this one's start.
  recording.store = Replay::Snapshot(engine::PlayerStore::Current());
  ResetOn(randomState);
}

void AttemptRun::ResetOn(const engine::RandomState& randomState) {
  // The reset draws from this state, so nothing that uses random numbers may come between here and
  // ResetBicycle.
  engine::Random::SetState(randomState);
  recording.randomState = randomState;
  recording.startTime = engine->ExactGameTime();
  recording.startStep = engine::Time::FixedStepCount();
  recording.frames.clear();
  bike->ResetBicycle();
  // The recorders restart after the reset, so they hold nothing of the attempt before. The watch
  // begins last, at the current step, so Elapsed() starts from 0.
  if (TrajectoryRecorder* hash = trajectory.Get()) hash->Restart();
  if (ReplayRecorder* controls = recorder.Get()) controls->Restart();
  watch.Begin(*bike, trajectory.Get(), engine::Time::FixedStepCount());
}

void AttemptRun::RunFrame(float seconds) {
  FlightSceneBuilder::RunFrame(*engine, seconds);
  // Taken after the frame has run and with the same length, giving one recorded frame for each
  // call since the last reset.
  if (ReplayRecorder* controls = recorder.Get()) recording.frames.push_back(controls->TakeFrame(seconds));
}

bool AttemptRun::Ended() const { return watch.Ended(); }

float AttemptRun::Elapsed() const { return watch.Elapsed(); }

AttemptResult AttemptRun::Result() const {
  AttemptResult result = watch.Result();
  // The watch does not know the seed and leaves it at 0.
  result.seed = setup.seed;
  return result;
}

}  // namespace game
