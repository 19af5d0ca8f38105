// The flight scene's simulation without rendering: the cost of one physics step of the whole scene (bicycle,
// terrain, scenery), and how many game seconds a scripted rider's attempts simulate per wall second.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/ShippedContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/bicycle/Bicycle.h"
#include "game/core/Constants.h"
#include "game/flow/FlightSceneBuilder.h"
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

// The flight scene from the shipped content, on a throw-away store, with the components of one tier fitted.
class FlightScene {
 public:
  explicit FlightScene(int tier) : content("pedalwing-flight-bench"), error(content.error) {
    game::PrefsManager::SaveString(game::Constants::KEY_PROPELLER, fmt::format("PropellerT{}", tier));
    game::PrefsManager::SaveString(game::Constants::KEY_WINGS, fmt::format("WingsT{}", tier));
    game::PrefsManager::SaveString(game::Constants::KEY_CHAIN, fmt::format("ChainT{}", tier));
    // Only unlocked parts are fitted from the store.
    for (const std::string& key :
         {game::Constants::KEY_UNLOCKED_PROPELLER_INDEX, game::Constants::KEY_UNLOCKED_WINGS_INDEX,
          game::Constants::KEY_UNLOCKED_CHAIN_INDEX})
      game::PrefsManager::SaveInt(key, tier - 1);
    if (!error.empty()) return;
    engine::Random::InitState(7);
    bike = game::FlightSceneBuilder::Build(engine, content.registry);
    if (!bike) error = "no bicycle";
    if (bike) rider = std::make_unique<bicycle_test::ScriptedRider>(*bike);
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

  bench_support::ShippedContent content;
  engine::Engine engine;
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
