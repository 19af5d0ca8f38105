/*
 * Flies single attempts of the flight scene, or replays a recorded one, each in an engine built
 * for that call and torn down at its end. FlyAttempt opens a copy of the captured store, builds
 * the run from the settings and the attempt's seed, attaches the benchmark pilot and runs frames
 * until the run is over. Failures are left in error, which each flight clears first, so callers
 * have to read Error() before they use the returned result. The captured store and the worker
 * tasks are shared by the attempts.
 */
#include "apps/simulator/lib/FlightSimulator.h"

#include <fmt/format.h>

#include <utility>

#include "apps/simulator/lib/HandsOffPilot.h"
#include "engine/core/Engine.h"
#include "engine/core/RandomStream.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerTasks.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/replay/AttemptRun.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayFlight.h"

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
  // An empty id asks for no particular component, so it passes without a lookup.
  if (id.empty() || catalog.Find(kind, id)) return {};
  std::string valid;
  for (const engine::Ref<game::SO_BicycleComponent>& entry : catalog.ListOf(kind)) {
    // The separator goes in front of each id but the first, giving "a, b, c"; references that
    // resolve to nothing are left out.
    if (const game::SO_BicycleComponent* component = entry.Get()) valid += (valid.empty() ? "" : ", ") + component->id;
  }
  return fmt::format("unknown {} \"{}\" (valid: {})", KindName(kind), id, valid);
}

// The game's frame: the benchmark and the controls see the loop they were tuned in.
float FrameSeconds() {
  const int rate = engine::Time::TargetFrameRate();
  // A target rate of zero or less would give no usable frame length, so the benchmark's own rate
  // takes over. At 50 frames a second the step is 0.02 s.
  return 1.0f / static_cast<float>(rate > 0 ? rate : game::AI_FlightBenchmark::TARGET_FRAME_RATE);
}

}  // namespace

FlightSimulator::FlightSimulator(const engine::AssetRegistry& registry, Settings settings)
    : registry(registry), settings(std::move(settings)), tasks(engine::WorkerTasks::Inline()) {}

// Attempt 1 flies on the seed itself: seed 5 gives 5, 6, 7 for attempts 1 to 3. The largest int32
// value is followed by the smallest.
int32_t FlightSimulator::AttemptSeed(int32_t seed, int attempt) {
  // Wraps around at the ends of the range rather than overflowing.
  return static_cast<int32_t>(static_cast<uint32_t>(seed) + static_cast<uint32_t>(attempt - 1));
}

const char* FlightSimulator::PilotName(Pilot pilot) { return pilot == Pilot::HandsOff ? "hands-off" : "benchmark"; }

bool FlightSimulator::ParsePilot(const std::string& name, Pilot& pilot) {
  // Compares against PilotName, so the accepted names and the printed ones cannot drift apart. The
  // output parameter is left alone when no name matches.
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
  const auto* catalog = registry.Find<game::SO_BicycleComponentsCatalog>(game::FlightSceneBuilder::COMPONENTS_CATALOG);
  // CheckContent makes the same lookup first, so it returns the missing catalog's message here and
  // not an empty string.
  if (!catalog) return CheckContent();
  for (const auto& [kind, id] : {std::pair{Kind::Propeller, &settings.propeller},
                                 std::pair{Kind::Chain, &settings.chain}, std::pair{Kind::Wings, &settings.wings}}) {
    // The first bad id is reported; later ones show up only once it is corrected.
    std::string problem = CheckComponent(*catalog, kind, *id);
    if (!problem.empty()) return problem;
  }
  return {};
}

void FlightSimulator::CaptureStore() {
  // Only the first call captures. AttemptBatch makes it before any worker starts, and the call in
  // FlyAttempt then does nothing.
  if (initialStore) return;
  initialStore = engine::PlayerStore::Current().MemoryCopy();
  // Two copies are needed: initialStore is never opened itself, so it stays as captured, while
  // this second one takes the writes.
  engine::PlayerStore::Use(initialStore->MemoryCopy());
}

AttemptResult FlightSimulator::FlyAttempt(int attempt, game::Replay* recorded) {
  error.clear();
  CaptureStore();
  // Drops whatever an earlier attempt, or the caller in between, wrote to the open copy.
  engine::PlayerStore::Use(initialStore->MemoryCopy());
  // Once the engine is gone (its tear-down may still store something).
  struct Restore {
    const FlightSimulator& simulator;
    ~Restore() { simulator.RestoreStore(); }
  } restore{*this};
  // Declared after restore and therefore destroyed before it, on the early returns as well.
  // Swapping the two would put the store back while the engine is still alive.
  engine::Engine engine(tasks);

  game::AttemptRun::Setup setup;
  setup.seed = AttemptSeed(settings.seed, attempt);
  // The generator's starting state follows from the attempt's seed alone, not from what ran before
  // in this process.
  setup.randomState = engine::RandomStream(setup.seed).GetState();
  setup.propeller = settings.propeller;
  setup.chain = settings.chain;
  setup.wings = settings.wings;
  setup.attemptSeconds = settings.attemptSeconds;
  setup.record = recorded != nullptr;
  AttemptResult result;
  result.attempt = attempt;
  result.seed = setup.seed;
  game::AttemptRun run;
  error = run.Build(engine, registry, setup);
  const auto* benchmarkPrefab = registry.Find<engine::Prefab>(BENCHMARK_PREFAB);
  // A build error takes precedence; the prefab is only blamed when the run itself could be built.
  if (error.empty() && !benchmarkPrefab)
    error = fmt::format("the content has no flight benchmark \"{}\"", BENCHMARK_PREFAB);
  if (!error.empty()) return result;

  game::Bicycle* bike = run.Bike();
  engine::SceneObject* pilot = engine::Instantiate(*benchmarkPrefab);
  auto* benchmark = pilot ? pilot->GetComponent<game::AI_FlightBenchmark>() : nullptr;
  if (!benchmark) {
    error = fmt::format("\"{}\" has no AI_FlightBenchmark", BENCHMARK_PREFAB);
    return result;
  }
  // The bike has to be set before the run starts, since the start callback below switches the
  // benchmark on.
  benchmark->Bike = bike;
  if (settings.pilot == Pilot::HandsOff) {
    // Sits on the same object as the benchmark and only watches it, so the flight up to the
    // propeller is the same for both pilots.
    auto& careless = pilot->AddComponent<HandsOffPilot>();
    careless.bike = bike;
    careless.benchmark = benchmark;
  }
  const float frame = FrameSeconds();
  // Their first frame starts them; the benchmark waits switched off until it is asked to fly.
  run.Start(frame, [benchmark] { benchmark->SetBenchmarkEnabled(true); });
  while (!run.Over()) run.RunFrame(frame);

  result = run.Result();
  // The line above replaced the whole result, including the attempt number set earlier, and the
  // run's setup was never told that number.
  result.attempt = attempt;
  if (recorded) {
    *recorded = run.Recording();
    recorded->pilot = PilotName(settings.pilot);
    recorded->result.attempt = attempt;
  }
  return result;
}

void FlightSimulator::RestoreStore() const {
  // What the attempt stored goes with its copy: the store open afterwards is the one the run started from.
  engine::PlayerStore::Use(initialStore->MemoryCopy());
}

// Neither captures nor restores the store, unlike FlyAttempt, and ignores the settings: pilot,
// seed and components given there have no effect on a replay.
AttemptResult FlightSimulator::FlyReplay(const game::Replay& replay) {
  error.clear();
  engine::Engine engine(tasks);
  game::ReplayFlight flight;
  error = flight.Begin(engine, registry, replay);
  AttemptResult result;
  result.seed = replay.seed;
  if (!error.empty()) return result;
  while (flight.RecordedFramesLeft())
    if (!flight.RunRecordedFrame(error)) return result;
  return flight.Result();
}

}  // namespace pedalwing
