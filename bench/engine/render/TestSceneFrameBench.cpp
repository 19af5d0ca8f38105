// CPU cost of one frame of the test scene (the flight scene's stand-in) while the autopilot rides and flies
// its 3 km: culling, sorting, draw submission and everything else on the main thread.
//
// The GL is Mesa's with GALLIUM_NOOP set: every GL call goes through the driver's front end as usual, but no
// pixel is ever drawn, so the figures leave the GPU out (with llvmpipe drawing, rasterising would be counted
// as CPU time). Set PEDALWING_BENCH_DRAW=1 to measure with drawing anyway.
// PEDALWING_BENCH_FRAMES caps the frames (the smoke test uses a handful).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "apps/pedalwing/demo/DemoGlider.h"
#include "apps/pedalwing/demo/TestScene.h"
#include "bench/support/FrameBench.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace {

// The autopilot's whole course: run-up, about 3 km of flight and the landing, at 30 frames a second.
constexpr int FULL_FLIGHT_FRAMES = 4800;
constexpr int REPLAYS = 3;

// Per-frame figures of one ride down the course.
struct Ride : bench_support::FrameRide {
  std::vector<double> wallMs;
  float flight = 0.0f;
};

bool RideOnce(int limit, Ride& ride, std::string& error) {
  engine::Engine engine;
  engine::RenderSystem* const renderer = bench_support::FrameBench::AddRenderer(engine, error);
  if (!renderer) return false;
  pedalwing::DemoGlider& glider = pedalwing::TestScene::Build(engine.Scenes().ActiveScene(), 7, true);
  renderer->UploadMeshes();  // as the game does behind its loading bar
  for (int frame = 0; frame < limit; ++frame) {
    const double cpuStart = bench_support::FrameBench::ThreadMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    engine.RunFrame(1.0f / 30.0f);
    const auto end = std::chrono::steady_clock::now();
    ride.cpuMs.push_back(bench_support::FrameBench::ThreadMilliseconds() - cpuStart);
    ride.wallMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    ride.draws.Add(renderer->Stats());
    const pedalwing::DemoGlider::Phase phase = glider.CurrentPhase();
    if (phase == pedalwing::DemoGlider::Phase::Landed || phase == pedalwing::DemoGlider::Phase::Crashed) break;
  }
  ride.flight = glider.FlightDistance();
  return true;
}

void BM_TestSceneFlightFrame(benchmark::State& state) {
  engine::LogCapture quiet;
  const std::vector<Ride> rides =
      bench_support::FrameBench::Replays<Ride>(state, REPLAYS, FULL_FLIGHT_FRAMES, RideOnce);
  if (rides.empty()) return;
  // The course is deterministic, so replays differ only by what else the machine did meanwhile.
  const Ride& first = rides.front();
  bench_support::FrameBench::SetCounters(state, bench_support::FrameBench::CheapestFrames(rides), first);
  state.counters["wall_p99_ms"] = bench_support::FrameBench::Percentile(first.wallMs, 0.99);
  state.counters["flight_m"] = first.flight;
}

BENCHMARK(BM_TestSceneFlightFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
