#include "apps/simulator/lib/FlightSimulator.h"

#include <fmt/format.h>

#include <utility>

#include "apps/simulator/lib/HandsOffPilot.h"
#include "apps/simulator/lib/TrajectoryRecorder.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerTasks.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/progress/BicycleRecords.h"
#include "game/rider/BicycleRider.h"
#include "game/rider/CrashDamageManager.h"

namespace pedalwing {
namespace {

using Kind = game::SO_BicycleComponent::Kind;

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Propeller: return "propeller";
    case Kind::Chain: return "chain wheel";
    case Kind::Wings: return "wings";
  }
  return "component";
}

// Unknown ids are refused before anything runs, so a fitted component is always a catalog entry.
std::string CheckComponent(const game::SO_BicycleComponentsCatalog& catalog, Kind kind, const std::string& id) {
  if (id.empty() || catalog.Find(kind, id)) return {};
  std::string valid;
  for (const engine::Ref<game::SO_BicycleComponent>& entry : catalog.ListOf(kind)) {
    if (const game::SO_BicycleComponent* component = entry.Get())
      valid += (valid.empty() ? "" : ", ") + component->id;
  }
  return fmt::format("unknown {} \"{}\" (valid: {})", KindName(kind), id, valid);
}

// The game's frame: the benchmark and the controls see the loop they were tuned in.
float FrameSeconds() {
  const int rate = engine::Time::TargetFrameRate();
  return 1.0f / static_cast<float>(rate > 0 ? rate : game::AI_FlightBenchmark::TARGET_FRAME_RATE);
}

}  // namespace

FlightSimulator::FlightSimulator(const engine::AssetRegistry& registry, Settings settings)
    : registry(registry), settings(std::move(settings)), tasks(engine::WorkerTasks::Inline()) {}

int32_t FlightSimulator::AttemptSeed(int32_t seed, int attempt) {
  // Wraps around at the ends of the range rather than overflowing.
  return static_cast<int32_t>(static_cast<uint32_t>(seed) + static_cast<uint32_t>(attempt - 1));
}

const char* FlightSimulator::PilotName(Pilot pilot) {
  return pilot == Pilot::HandsOff ? "hands-off" : "benchmark";
}

bool FlightSimulator::ParsePilot(const std::string& name, Pilot& pilot) {
  for (const Pilot candidate : {Pilot::Benchmark, Pilot::HandsOff}) {
    if (name != PilotName(candidate)) continue;
    pilot = candidate;
    return true;
  }
  return false;
}

std::string FlightSimulator::CheckContent() const {
  if (!registry.Find<game::SO_BicycleComponentsCatalog>(game::FlightSceneBuilder::COMPONENTS_CATALOG))
    return fmt::format("the content has no components catalog \"{}\"", game::FlightSceneBuilder::COMPONENTS_CATALOG);
  if (!registry.Find<engine::Prefab>(BENCHMARK_PREFAB))
    return fmt::format("the content has no flight benchmark \"{}\"", BENCHMARK_PREFAB);
  return {};
}

std::string FlightSimulator::CheckSettings() const {
  const auto* catalog =
      registry.Find<game::SO_BicycleComponentsCatalog>(game::FlightSceneBuilder::COMPONENTS_CATALOG);
  if (!catalog) return CheckContent();
  for (const auto& [kind, id] : {std::pair{Kind::Propeller, &settings.propeller},
                                 std::pair{Kind::Chain, &settings.chain}, std::pair{Kind::Wings, &settings.wings}}) {
    std::string problem = CheckComponent(*catalog, kind, *id);
    if (!problem.empty()) return problem;
  }
  return {};
}

AttemptResult FlightSimulator::FlyAttempt(int attempt) {
  AttemptResult result;
  result.attempt = attempt;
  result.seed = AttemptSeed(settings.seed, attempt);
  error.clear();

  engine::Engine engine(tasks);
  engine::Random::InitState(result.seed);
  // The world wakes for the attempt's own reset: the landscape of the start's reset would go unflown.
  game::FlightSceneBuilder::Options options;
  options.worldAwake = false;
  game::Bicycle* bike = game::FlightSceneBuilder::Build(engine, registry, options);
  const auto* benchmarkPrefab = registry.Find<engine::Prefab>(BENCHMARK_PREFAB);
  if (!bike || !benchmarkPrefab) {
    error = "the flight scene could not be built from the content";
    return result;
  }

  // Fitted the way the build bench fits them: the setters save the choice and refresh the mass.
  game::SO_BicycleConfiguration* configuration = bike->Configuration.Get();
  const auto* catalog =
      registry.Find<game::SO_BicycleComponentsCatalog>(game::FlightSceneBuilder::COMPONENTS_CATALOG);
  if (configuration && catalog) {
    if (!settings.propeller.empty()) configuration->SetPropeller(catalog->Find(Kind::Propeller, settings.propeller));
    if (!settings.chain.empty()) configuration->SetChainWheel(catalog->Find(Kind::Chain, settings.chain));
    if (!settings.wings.empty()) configuration->SetWings(catalog->Find(Kind::Wings, settings.wings));
    bike->RefreshConfigurationVisuals();
    if (game::BicycleParts* parts = bike->Parts()) {
      parts->FindPropeller();
      parts->FindAilerons();
    }
    if (game::BicyclePhysics* physics = bike->Physics()) physics->RefreshMass();
  }

  engine::SceneObject* pilot = engine::Instantiate(*benchmarkPrefab);
  auto* benchmark = pilot ? pilot->GetComponent<game::AI_FlightBenchmark>() : nullptr;
  if (!benchmark) {
    error = fmt::format("\"{}\" has no AI_FlightBenchmark", BENCHMARK_PREFAB);
    return result;
  }
  benchmark->Bike = bike;
  if (settings.pilot == Pilot::HandsOff) {
    auto& careless = pilot->AddComponent<HandsOffPilot>();
    careless.bike = bike;
    careless.benchmark = benchmark;
  }
  auto& recorder =
      engine.Scenes().ActiveScene().CreateObject("TrajectoryRecorder").AddComponent<TrajectoryRecorder>();
  recorder.bike = bike;
  const float frame = FrameSeconds();
  // Their first frame starts them; the benchmark waits switched off until it is asked to fly.
  game::FlightSceneBuilder::RunFrame(engine, frame);
  benchmark->SetBenchmarkEnabled(true);

  // The attempt proper: the game's reset on the attempt's own seed.
  game::FlightSceneBuilder::WakeWorld(*bike);
  engine::Random::InitState(result.seed);
  bike->ResetBicycle();
  recorder.Restart();
  const uint64_t startStep = engine::Time::FixedStepCount();
  const auto elapsed = [&] {
    const auto steps = static_cast<double>(engine::Time::FixedStepCount() - startStep);
    return static_cast<float>(steps * engine::Time::FIXED_DELTA_TIME);
  };
  // A crash ends the attempt once the rider is up again; a bicycle without a rider ends it at the crash.
  game::BicycleRider* rider = bike->Rider();
  bool riderUp = false;
  const auto getUpToken = rider ? rider->onRiderGetUp.Subscribe([&riderUp] { riderUp = true; }) : 0;
  // A landing is measured as the records measure it for the player: at the touchdown itself.
  game::BicycleRecords* records = bike->Records();
  bool measured = false;
  const auto landedToken =
      records ? records->onAttemptLanded.Subscribe([&](float time, float distance, engine::Vector3, bool,
                                                         game::SO_BicycleComponent*, bool) {
        result.distance = distance;
        result.flightTime = time;
        result.completed = distance >= records->GetGameCompletedDistance();
        measured = true;
      })
              : 0;
  const auto ended = [&] { return bike->AttemptEnded() && (bike->Landed() || !rider || riderUp); };
  while (!ended() && elapsed() < settings.attemptSeconds) game::FlightSceneBuilder::RunFrame(engine, frame);
  if (rider) rider->onRiderGetUp.Unsubscribe(getUpToken);
  if (records) records->onAttemptLanded.Unsubscribe(landedToken);

  result.outcome = bike->Landed()    ? AttemptOutcome::Landed
                   : bike->Crashed() ? AttemptOutcome::Crashed
                                     : AttemptOutcome::TimedOut;
  // Crashes and timeouts: how far and how long it had flown when the attempt ended or time ran out.
  if (records && !measured) {
    result.distance = records->CurrentAttemptDistance();
    result.flightTime = records->CurrentAttemptTime();
  }
  // The get-up saved it; a rider still down at the time limit has what the crash did so far.
  if (const game::CrashDamageManager* damage = game::CrashDamageManager::Instance(); damage && bike->Crashed())
    result.painIndex = damage->PainIdex();
  result.gameSeconds = elapsed();
  result.maxHeight = recorder.MaxHeight();
  result.trajectoryHash = recorder.Hash();
  return result;
}

}  // namespace pedalwing
