/*
 * Flies a recorded attempt again, frame by frame. Begin puts the replay's store in place, builds
 * the run, hands the frames to a pilot and starts. RunRecordedFrame then runs one recorded frame
 * and checks that the pilot kept in step, and RunFrameBeyond goes on after the last one.
 */
#include "game/replay/ReplayFlight.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/Bicycle.h"
#include "game/replay/ReplayPilot.h"

namespace game {
namespace {
// A replay without frames has nothing to say about its frame length: the game's.
constexpr float DEFAULT_FRAME_SECONDS = 1.0f / 30.0f;
}  // namespace

std::string ReplayFlight::Begin(engine::Engine& engine, const engine::AssetRegistry& registry, const Replay& played,
                                const std::function<void(Bicycle&)>& addExtras) {
  replay = played;
  nextFrame = 0;
  stepsExpected = 0;
  // Goes before Build, so that what the build reads of the player's store is the recorded one.
  engine::PlayerStore::Use(replay.MakeStore());
  std::string error = run.Build(engine, registry, AttemptRun::SetupOf(replay));
  if (!error.empty()) return error;
  auto& flying = engine.Scenes().ActiveScene().CreateObject("ReplayPilot").AddComponent<ReplayPilot>();
  flying.bike = run.Bike();
  flying.Load(replay.frames);
  pilot = engine::Ref<ReplayPilot>(&flying);
  if (addExtras) addExtras(*run.Bike());
  const float first = replay.frames.empty() ? DEFAULT_FRAME_SECONDS : replay.frames.front().seconds;
  run.Start(first, {}, [this] {
    // The pilot is looked up through its reference when the callback runs, and skipped if it is
    // gone.
    if (ReplayPilot* own = pilot.Get()) own->Begin();
  });
  return {};
}

bool ReplayFlight::RunRecordedFrame(std::string& error) {
  // There is no bounds check: after Begin, call this at most once per recorded frame.
  const Replay::Frame& frame = replay.frames[nextFrame++];
  run.RunFrame(frame.seconds);
  // After frames of 2, 1 and 2 steps the pilot must have played 5 steps and 3 frames.
  stepsExpected += frame.steps.size();
  const ReplayPilot* own = pilot.Get();
  if (!own || own->StepsPlayed() != stepsExpected || own->FramesPlayed() != nextFrame || own->Overran()) {
    error = "the replay's frames do not fit its steps (it was recorded otherwise, or is damaged)";
    return false;
  }
  return true;
}

void ReplayFlight::RunFrameBeyond() {
  run.RunFrame(replay.frames.empty() ? DEFAULT_FRAME_SECONDS : replay.frames.back().seconds);
}

AttemptResult ReplayFlight::Result() const {
  AttemptResult result = run.Result();
  result.attempt = replay.result.attempt;
  return result;
}

}  // namespace game
