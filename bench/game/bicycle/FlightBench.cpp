// The flight scene's simulation without rendering: the cost of one physics step of the whole scene (bicycle,
// terrain, scenery), and how many game seconds a scripted rider's attempts simulate per wall second.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/FlightSceneBuilder.h"
#include "game/core/Constants.h"
#include "game/core/ContentTypes.h"
#include "game/progress/BicycleRecords.h"
#include "game/progress/PrefsManager.h"
#include "tests/game/bicycle/ScriptedRider.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float GAME_FRAME = 1.0f / 30.0f;
constexpr float ATTEMPT_SECONDS = 60.0f;
constexpr float TIER_ATTEMPT_SECONDS = 120.0f;

// The smoke run shortens the rides: PEDALWING_BENCH_GAME_SECONDS caps every ride's game time.
float GameSeconds(float full) {
  const char* cap = std::getenv("PEDALWING_BENCH_GAME_SECONDS");
  return cap ? std::min(full, static_cast<float>(std::atof(cap))) : full;
}

std::filesystem::path SourceDirectory() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// The flight scene from the shipped content, on a throw-away store, with the components of one tier fitted.
class FlightScene {
 public:
  explicit FlightScene(int tier) {
    engine::Log::SetConsoleEnabled(false);
    engine::RegisterRenderTypes();
    engine::RegisterAnimationTypes();
    game::RegisterContentTypes();
    store = std::filesystem::temp_directory_path() / "pedalwing-flight-bench";
    std::filesystem::remove_all(store);
    std::filesystem::create_directories(store);
    engine::PlayerStore::Open(store);
    game::PrefsManager::SaveString(game::Constants::KEY_PROPELLER, fmt::format("PropellerT{}", tier));
    game::PrefsManager::SaveString(game::Constants::KEY_WINGS, fmt::format("WingsT{}", tier));
    game::PrefsManager::SaveString(game::Constants::KEY_CHAIN, fmt::format("ChainT{}", tier));
    const engine::LoadResult loaded = registry.LoadDirectory(SourceDirectory() / "content");
    if (!loaded.ok) {
      error = loaded.errors.front();
      return;
    }
    engine::Random::InitState(7);
    bike = game::FlightSceneBuilder::Build(engine, registry);
    if (!bike) error = "no bicycle";
    if (bike) rider = std::make_unique<bicycle_test::ScriptedRider>(*bike);
  }
  ~FlightScene() {
    engine::PlayerStore::Close();
    engine::MainThreadQueue::Discard();
    std::filesystem::remove_all(store);
  }

  // One frame of the ride; a new attempt once the last one ended and came to rest.
  void Frame(float seconds) {
    if (bike->AttemptEnded()) {
      if (++endedFrames > 30) {
        bike->FadeBicycleReset();
        rider->Restart();
        endedFrames = 0;
      }
    } else {
      rider->Decide();
    }
    game::FlightSceneBuilder::RunFrame(engine, seconds);
  }

  engine::Engine engine;
  engine::AssetRegistry registry;
  std::filesystem::path store;
  std::string error;
  game::Bicycle* bike = nullptr;
  std::unique_ptr<bicycle_test::ScriptedRider> rider;
  int endedFrames = 0;
};

// One physics step of the whole scene, in frames of exactly one step, while the rider flies attempts.
void BM_FlightScenePhysicsStep(benchmark::State& state) {
  FlightScene scene(1);
  if (!scene.error.empty()) {
    state.SkipWithError(scene.error.c_str());
    return;
  }
  for (auto _ : state) scene.Frame(engine::Time::FIXED_DELTA_TIME);
  state.counters["x"] = scene.bike->GetTransform().Position().x;
}
BENCHMARK(BM_FlightScenePhysicsStep)->Unit(benchmark::kMicrosecond);

// 60 game seconds of a scripted rider's attempts (reset after each end), in frames of the given length in
// milliseconds: the game's 33 ms, and the 333 ms the engine allows a frame at most (batch simulation).
void BM_ScriptedAttempt60s(benchmark::State& state) {
  const float frame = static_cast<float>(state.range(0)) / 1000.0f;
  double simulated = 0.0;
  double wall = 0.0;
  int attempts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<FlightScene>(1);
    if (!scene->error.empty()) {
      state.SkipWithError(scene->error.c_str());
      return;
    }
    int resets = 0;
    scene->bike->onBikeReset.Subscribe([&resets] { ++resets; });
    const float start = engine::Time::GameTime();
    state.ResumeTiming();
    const auto begin = Clock::now();
    const float seconds = GameSeconds(ATTEMPT_SECONDS);
    while (engine::Time::GameTime() - start < seconds) scene->Frame(frame);
    wall += std::chrono::duration<double>(Clock::now() - begin).count();
    simulated += engine::Time::GameTime() - start;
    attempts += resets + 1;
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["game_s_per_wall_s"] = simulated / wall;
  state.counters["attempts"] = benchmark::Counter(attempts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScriptedAttempt60s)->Arg(33)->Arg(333)->Unit(benchmark::kMillisecond)->Iterations(3);

// The scripted rider's first attempt with every component of one tier: the tiers fly further in order.
void BM_AttemptDistanceByTier(benchmark::State& state) {
  float distance = 0.0f;
  bool landed = false;
  for (auto _ : state) {
    state.PauseTiming();
    FlightScene scene(static_cast<int>(state.range(0)));
    if (!scene.error.empty()) {
      state.SkipWithError(scene.error.c_str());
      return;
    }
    scene.bike->onAttemptLanded.Subscribe([&landed] { landed = true; });
    state.ResumeTiming();
    const float end = engine::Time::GameTime() + GameSeconds(TIER_ATTEMPT_SECONDS);
    while (engine::Time::GameTime() < end && !scene.bike->AttemptEnded()) scene.Frame(GAME_FRAME);
    distance = scene.bike->Records()->CurrentAttemptDistance();
  }
  state.counters["distance_m"] = distance;
  state.counters["landed"] = landed ? 1 : 0;
}
BENCHMARK(BM_AttemptDistanceByTier)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
