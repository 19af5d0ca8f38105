// The simulator's speed: game seconds of benchmark-flown attempts per wall second, and what one attempt's
// fresh flight scene costs before it flies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/simulator/lib/FlightSimulator.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/AnalyticsService.h"
#include "engine/store/PlayerStore.h"
#include "game/core/ContentTypes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int ATTEMPTS = 20;
constexpr int32_t SEED = 1;

// The smoke run shortens it: PEDALWING_BENCH_ATTEMPTS and PEDALWING_BENCH_GAME_SECONDS cap the attempts.
int Attempts() {
  const char* cap = std::getenv("PEDALWING_BENCH_ATTEMPTS");
  return cap ? std::max(1, std::atoi(cap)) : ATTEMPTS;
}
float AttemptSeconds() {
  const char* cap = std::getenv("PEDALWING_BENCH_GAME_SECONDS");
  return cap ? static_cast<float>(std::atof(cap)) : pedalwing::FlightSimulator::DEFAULT_ATTEMPT_SECONDS;
}

std::filesystem::path SourceDirectory() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

// The shipped content, loaded once, and a throw-away store, as the simulator runs with no --data-dir.
class SimulatorContent {
 public:
  SimulatorContent() {
    engine::Log::SetConsoleEnabled(false);
    engine::RegisterRenderTypes();
    engine::RegisterAnimationTypes();
    game::RegisterContentTypes();
    store = std::filesystem::temp_directory_path() / "pedalwing-simulator-bench";
    std::filesystem::remove_all(store);
    std::filesystem::create_directories(store);
    engine::PlayerStore::Open(store);
    engine::AnalyticsService::SetShared(std::make_shared<engine::AnalyticsService>(store));
    const engine::LoadResult loaded = registry.LoadDirectory(SourceDirectory() / "content");
    if (!loaded.ok) error = loaded.errors.empty() ? "content" : loaded.errors.front();
  }
  ~SimulatorContent() {
    engine::AnalyticsService::SetShared(nullptr);
    engine::PlayerStore::Close();
    engine::MainThreadQueue::Discard();
    std::filesystem::remove_all(store);
  }
  SimulatorContent(const SimulatorContent&) = delete;
  SimulatorContent& operator=(const SimulatorContent&) = delete;

  pedalwing::FlightSimulator Simulator(float attemptSeconds) const {
    pedalwing::FlightSimulator::Settings settings;
    settings.seed = SEED;
    settings.attemptSeconds = attemptSeconds;
    return pedalwing::FlightSimulator(registry, settings);
  }

  engine::AssetRegistry registry;
  std::filesystem::path store;
  std::string error;
};

// Loaded once for every benchmark of the run.
const SimulatorContent& Content() {
  static const SimulatorContent content;
  return content;
}

// Whole attempts as `pedalwing-sim --attempts 20 --seed 1` flies them, each in its fresh scene.
void BM_SimulatorAttempts(benchmark::State& state) {
  const SimulatorContent& content = Content();
  if (!content.error.empty()) {
    state.SkipWithError(content.error.c_str());
    return;
  }
  pedalwing::FlightSimulator simulator = content.Simulator(AttemptSeconds());
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  int landed = 0;
  int flown = 0;
  for (auto _ : state) {
    const auto begin = Clock::now();
    for (int attempt = 1; attempt <= Attempts(); ++attempt) {
      const pedalwing::AttemptResult result = simulator.FlyAttempt(attempt);
      gameSeconds += result.gameSeconds;
      landed += result.outcome == pedalwing::AttemptOutcome::Landed;
      ++flown;
    }
    wallSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
  }
  if (!simulator.Error().empty()) state.SkipWithError(simulator.Error().c_str());
  state.counters["game_s_per_wall_s"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
  state.counters["attempts"] = flown;
  state.counters["landed"] = landed;
}
BENCHMARK(BM_SimulatorAttempts)->Unit(benchmark::kMillisecond)->Iterations(1);

// One attempt's fixed cost: the fresh scene, its start, the fitted components, the benchmark and the reset,
// with a single physics step of flight.
void BM_AttemptSceneSetup(benchmark::State& state) {
  const SimulatorContent& content = Content();
  if (!content.error.empty()) {
    state.SkipWithError(content.error.c_str());
    return;
  }
  pedalwing::FlightSimulator simulator = content.Simulator(0.02f);
  int attempt = 0;
  for (auto _ : state) benchmark::DoNotOptimize(simulator.FlyAttempt(++attempt));
}
BENCHMARK(BM_AttemptSceneSetup)->Unit(benchmark::kMillisecond);

}  // namespace
