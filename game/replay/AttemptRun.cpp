#include "game/replay/AttemptRun.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/progress/BicycleRecords.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/TrajectoryRecorder.h"
#include "game/rider/BicycleRider.h"
#include "game/rider/CrashDamageManager.h"

namespace game {
namespace {

using Kind = SO_BicycleComponent::Kind;

// The store as the attempt finds it, key by key.
std::vector<Replay::StoredValue> StoreContents(const engine::KeyValueStore& store) {
  std::vector<Replay::StoredValue> contents;
  for (const std::string& key : store.Keys()) {
    Replay::StoredValue value;
    value.key = key;
    switch (store.TypeOf(key).value_or(engine::StoreValueType::Int)) {
      case engine::StoreValueType::Int:
        value.type = Replay::StoredValue::Type::Int;
        value.intValue = store.GetInt(key);
        break;
      case engine::StoreValueType::Float:
        value.type = Replay::StoredValue::Type::Float;
        value.floatValue = store.GetFloat(key);
        break;
      case engine::StoreValueType::String:
        value.type = Replay::StoredValue::Type::String;
        value.stringValue = store.GetString(key);
        break;
    }
    contents.push_back(std::move(value));
  }
  return contents;
}

}  // namespace

AttemptRun::AttemptRun() = default;

AttemptRun::~AttemptRun() { Unsubscribe(); }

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

std::shared_ptr<engine::KeyValueStore> AttemptRun::StoreOf(const Replay& replay) {
  auto store = std::make_shared<engine::KeyValueStore>();
  for (const Replay::StoredValue& value : replay.store) {
    switch (value.type) {
      case Replay::StoredValue::Type::Int: store->SetInt(value.key, value.intValue); break;
      case Replay::StoredValue::Type::Float: store->SetFloat(value.key, value.floatValue); break;
      case Replay::StoredValue::Type::String: store->SetString(value.key, value.stringValue); break;
    }
  }
  return store;
}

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
  recording.store = StoreContents(engine::PlayerStore::Current());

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
  if (setup.record) {
    auto& controls = probes.AddComponent<ReplayRecorder>();
    controls.bike = bike;
    recorder = engine::Ref<ReplayRecorder>(&controls);
  }
  FlightSceneBuilder::RunFrame(*engine, frameSeconds);
  if (afterFirstFrame) afterFirstFrame();

  FlightSceneBuilder::WakeWorld(*bike);
  if (setup.clock && (setup.clock->second != engine::Time::FixedStepCount() ||
                      setup.clock->first != engine->ExactGameTime()))
    engine->WarpClock(setup.clock->first, setup.clock->second);
  engine::Random::SetState(setup.randomState);
  recording.randomState = setup.randomState;
  recording.startTime = engine->ExactGameTime();
  recording.startStep = engine::Time::FixedStepCount();
  bike->ResetBicycle();
  if (TrajectoryRecorder* hash = trajectory.Get()) hash->Restart();
  if (ReplayRecorder* controls = recorder.Get()) controls->Restart();
  startStep = engine::Time::FixedStepCount();
  started = true;

  rider = engine::Ref<BicycleRider>(bike->Rider());
  if (BicycleRider* own = rider.Get()) getUpToken = own->onRiderGetUp.Subscribe([this] { riderUp = true; });
  // A landing is measured as the records measure it for the player: at the touchdown itself.
  records = engine::Ref<BicycleRecords>(bike->Records());
  if (BicycleRecords* own = records.Get()) {
    landedToken = own->onAttemptLanded.Subscribe(
        [this](float time, float distance, engine::Vector3, bool, SO_BicycleComponent*, bool) {
          measuredDistance = distance;
          measuredTime = time;
          measured = true;
        });
  }
  if (afterReset) afterReset();
}

void AttemptRun::RunFrame(float seconds) {
  FlightSceneBuilder::RunFrame(*engine, seconds);
  if (ReplayRecorder* controls = recorder.Get()) recording.frames.push_back({seconds, controls->TakeSteps()});
}

bool AttemptRun::Ended() const {
  if (!started || !bike->AttemptEnded()) return false;
  return bike->Landed() || !rider || riderUp;
}

float AttemptRun::Elapsed() const {
  if (!started) return 0.0f;
  const auto steps = static_cast<double>(engine::Time::FixedStepCount() - startStep);
  return static_cast<float>(steps * engine::Time::FIXED_DELTA_TIME);
}

AttemptResult AttemptRun::Result() const {
  AttemptResult result;
  result.seed = setup.seed;
  if (!started) return result;
  result.outcome = bike->Landed()    ? AttemptOutcome::Landed
                   : bike->Crashed() ? AttemptOutcome::Crashed
                                     : AttemptOutcome::TimedOut;
  result.distance = measuredDistance;
  result.flightTime = measuredTime;
  // Crashes and timeouts: how far and how long it had flown when the attempt ended or time ran out.
  if (const BicycleRecords* own = records.Get(); own && !measured) {
    result.distance = own->CurrentAttemptDistance();
    result.flightTime = own->CurrentAttemptTime();
  }
  // The get-up saved it; a rider still down at the time limit has what the crash did so far.
  if (const CrashDamageManager* damage = CrashDamageManager::Instance(); damage && bike->Crashed())
    result.painIndex = damage->PainIdex();
  result.gameSeconds = Elapsed();
  if (const TrajectoryRecorder* hash = trajectory.Get()) {
    result.maxHeight = hash->MaxHeight();
    result.trajectoryHash = hash->Hash();
  }
  return result;
}

void AttemptRun::Unsubscribe() {
  if (BicycleRider* own = rider.Get()) own->onRiderGetUp.Unsubscribe(getUpToken);
  if (BicycleRecords* own = records.Get()) own->onAttemptLanded.Unsubscribe(landedToken);
  rider = {};
  records = {};
}

}  // namespace game
