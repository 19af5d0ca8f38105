#include "game/replay/AttemptReplayKeeper.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/Bicycle.h"
#include "game/replay/BestReplays.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/TrajectoryRecorder.h"

namespace game {

namespace {
// As long as the simulator lets an attempt run before it times out.
constexpr float ATTEMPT_SECONDS = 300.0f;

std::string& Identity() {
  static std::string identity;
  return identity;
}
}  // namespace

void AttemptReplayKeeper::SetContentIdentity(std::string identity) { Identity() = std::move(identity); }

const std::string& AttemptReplayKeeper::ContentIdentityInUse() { return Identity(); }

void AttemptReplayKeeper::AddTo(engine::Scene& scene) {
  if (Identity().empty()) return;
  scene.CreateObject("AttemptReplays").AddComponent<AttemptReplayKeeper>();
}

void AttemptReplayKeeper::Awake() {
  // Made between frames (the scene loads at a frame's end): the next frame begins now.
  if (const engine::Engine* running = engine::Engine::Current()) frameStart = running->ExactGameTime();
  Bicycle* own = Bicycle::Instance();
  if (!own) return;
  bike = engine::Ref<Bicycle>(own);
  auto& controls = GetSceneObject().AddComponent<ReplayRecorder>();
  controls.bike = own;
  recorder = engine::Ref<ReplayRecorder>(&controls);
  auto& hash = GetSceneObject().AddComponent<TrajectoryRecorder>();
  hash.bike = own;
  trajectory = engine::Ref<TrajectoryRecorder>(&hash);
  // Subscribed before the bicycle starts, so that its first reset is recorded too.
  startingToken = own->onBikeResetStarting.Subscribe([this] { ResetStarting(); });
  resetToken = own->onBikeReset.Subscribe([this] { ResetDone(); });
}

void AttemptReplayKeeper::OnDestroy() {
  watch.Stop();
  if (Bicycle* own = bike.Get()) {
    own->onBikeResetStarting.Unsubscribe(startingToken);
    own->onBikeReset.Unsubscribe(resetToken);
  }
}

void AttemptReplayKeeper::ResetStarting() {
  // An attempt cut short by a restart is not kept.
  recording = false;
  replay = Replay();
  replay.contentIdentity = Identity();
  replay.pilot = PILOT;
  replay.randomState = engine::Random::GetState();
  // The attempt starts where the frame the reset falls in began, and that whole frame is its first.
  replay.startTime = frameStart;
  // A reset inside a physics step (the bicycle's start, which runs before the step's callbacks) counts that
  // step as not begun: a playback resets between frames and runs it after the reset, as it ran here.
  replay.startStep = engine::Time::FixedStepCount() - (engine::Time::InFixedStep() ? 1 : 0);
  replay.attemptSeconds = ATTEMPT_SECONDS;
  replay.store = Replay::Snapshot(engine::PlayerStore::Current());
}

void AttemptReplayKeeper::ResetDone() {
  Bicycle* own = bike.Get();
  if (!own) return;
  if (ReplayRecorder* controls = recorder.Get()) controls->Restart();
  if (TrajectoryRecorder* hash = trajectory.Get()) hash->Restart();
  watch.Begin(*own, trajectory.Get(), replay.startStep);
  recording = true;
}

void AttemptReplayKeeper::LateUpdate() {
  // Whatever resets the bicycle from here on falls in the next frame, which begins at this one's end.
  if (const engine::Engine* running = engine::Engine::Current()) frameStart = running->ExactGameTime();
  if (!recording) return;
  if (ReplayRecorder* controls = recorder.Get())
    replay.frames.push_back(controls->TakeFrame(engine::Time::DeltaTime()));
  if (watch.Ended()) Finish();
}

void AttemptReplayKeeper::Finish() {
  recording = false;
  replay.result = watch.Result();
  watch.Stop();
  const std::filesystem::path folder = BestReplays::Folder();
  bool kept = false;
  std::string error;
  if (!BestReplays::Offer(folder, replay, kept, error)) {
    engine::Log::Warning("The attempt's replay could not be kept: " + error);
    return;
  }
  if (kept) lastKept = BestReplays::FileFor(folder, replay).string();
}

}  // namespace game
