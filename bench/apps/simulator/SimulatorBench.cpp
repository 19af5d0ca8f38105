// The simulator's speed: game seconds of benchmark-flown attempts per wall second, and what one attempt's
// fresh flight scene costs before it flies.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/simulator/lib/AttemptBatch.h"
#include "apps/simulator/lib/FlightSimulator.h"
#include "bench/support/ShippedContent.h"
#include "engine/services/AnalyticsService.h"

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

// The shipped content, loaded once, and a throw-away store, as the simulator runs with no --data-dir.
class SimulatorContent {
 public:
  SimulatorContent() : content("pedalwing-simulator-bench"), error(content.error) {
    engine::AnalyticsService::SetShared(std::make_shared<engine::AnalyticsService>(content.store));
  }
  ~SimulatorContent() { engine::AnalyticsService::SetShared(nullptr); }
  SimulatorContent(const SimulatorContent&) = delete;
  SimulatorContent& operator=(const SimulatorContent&) = delete;

  pedalwing::FlightSimulator Simulator(float attemptSeconds) const {
    pedalwing::FlightSimulator::Settings settings;
    settings.seed = SEED;
    settings.attemptSeconds = attemptSeconds;
    return pedalwing::FlightSimulator(content.registry, settings);
  }

  bench_support::ShippedContent content;
  const std::string& error;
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

// The run over N worker processes (--jobs N): attempts and game seconds per wall second, for N = 1 and 8. The
// machine's other load counts against it; compare the two on a quiet machine.
void BM_SimulatorJobs(benchmark::State& state) {
  const SimulatorContent& content = Content();
  if (!content.error.empty()) {
    state.SkipWithError(content.error.c_str());
    return;
  }
  pedalwing::FlightSimulator simulator = content.Simulator(AttemptSeconds());
  pedalwing::AttemptBatch::Plan plan;
  plan.attempts = std::max(Attempts(), 2) * 4;
  plan.jobs = static_cast<int>(state.range(0));
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  int flown = 0;
  for (auto _ : state) {
    const auto begin = Clock::now();
    std::string error;
    const bool done = pedalwing::AttemptBatch::Fly(
        simulator, plan,
        [&](const pedalwing::AttemptResult& result) {
          gameSeconds += result.gameSeconds;
          ++flown;
          return true;
        },
        error);
    wallSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
    if (!done) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["attempts_per_wall_s"] = wallSeconds > 0.0 ? flown / wallSeconds : 0.0;
  state.counters["game_s_per_wall_s"] = wallSeconds > 0.0 ? gameSeconds / wallSeconds : 0.0;
}
BENCHMARK(BM_SimulatorJobs)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1);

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
