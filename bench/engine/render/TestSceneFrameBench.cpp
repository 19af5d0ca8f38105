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
#include <ctime>
#include <string>
#include <vector>

#include "apps/pedalwing/demo/DemoGlider.h"
#include "apps/pedalwing/demo/TestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"

namespace {

// The autopilot's whole course: run-up, about 3 km of flight and the landing, at 30 frames a second.
constexpr int FULL_FLIGHT_FRAMES = 4800;
constexpr int REPLAYS = 3;

int FrameLimit() {
  const char* text = std::getenv("PEDALWING_BENCH_FRAMES");
  const int limit = text ? std::atoi(text) : 0;
  return limit > 0 ? limit : FULL_FLIGHT_FRAMES;
}

// CPU time of this thread: what the frame cost, without the time the machine gave to other work meanwhile.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
  return values[index];
}

// Per-frame figures of one ride down the course.
struct Ride {
  std::vector<double> cpuMs;
  std::vector<double> wallMs;
  double drawCalls = 0, instanced = 0, visible = 0, shadowDraws = 0;
  float flight = 0.0f;
};

bool RideOnce(int limit, Ride& ride, std::string& error) {
  engine::Engine engine;
  auto& renderer = engine.AddSystem<engine::RenderSystem>(std::string(PEDALWING_SOURCE_DIR) + "/content/shaders");
  renderer.SetScreenSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
  renderer.SetAntialiasingSamples(4);
  if (!renderer.LoadBuiltinShaders()) {
    error = "the built-in shaders did not build";
    return false;
  }
  pedalwing::DemoGlider& glider = pedalwing::TestScene::Build(engine.Scenes().ActiveScene(), 7, true);
  renderer.UploadMeshes();  // as the game does behind its loading bar
  for (int frame = 0; frame < limit; ++frame) {
    const double cpuStart = ThreadMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    engine.RunFrame(1.0f / 30.0f);
    const auto end = std::chrono::steady_clock::now();
    ride.cpuMs.push_back(ThreadMilliseconds() - cpuStart);
    ride.wallMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    const engine::RenderStats& stats = renderer.Stats();
    ride.drawCalls += stats.drawCalls;
    ride.instanced += stats.instancedDrawCalls;
    ride.visible += stats.renderersVisible;
    ride.shadowDraws += stats.shadowDrawCalls;
    const pedalwing::DemoGlider::Phase phase = glider.CurrentPhase();
    if (phase == pedalwing::DemoGlider::Phase::Landed || phase == pedalwing::DemoGlider::Phase::Crashed) break;
  }
  ride.flight = glider.FlightDistance();
  return true;
}

void BM_TestSceneFlightFrame(benchmark::State& state) {
  const char* draw = std::getenv("PEDALWING_BENCH_DRAW");
  if (!(draw && std::string(draw) == "1")) setenv("GALLIUM_NOOP", "1", 1);
  engine::LogCapture quiet;
  engine::WindowSettings settings;
  settings.hidden = true;
  std::string error;
  // Outlives every engine below: the renderers' GL objects need its context.
  std::unique_ptr<engine::Window> window = engine::Window::Create(settings, error);
  if (!window) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  const int limit = FrameLimit();
  std::vector<Ride> rides;
  for (auto _ : state) {
    for (int replay = 0; replay < REPLAYS; ++replay) {
      rides.emplace_back();
      if (!RideOnce(limit, rides.back(), error)) {
        state.SkipWithError(error.c_str());
        return;
      }
    }
  }
  // The course is deterministic, so replays differ only by what else the machine did meanwhile: each
  // frame's cost is its cheapest replay.
  const Ride& first = rides.front();
  std::vector<double> frameMs = first.cpuMs;
  for (const Ride& ride : rides)
    for (size_t i = 0; i < frameMs.size() && i < ride.cpuMs.size(); ++i) frameMs[i] = std::min(frameMs[i], ride.cpuMs[i]);
  const double frames = static_cast<double>(frameMs.size());
  const double p50 = Percentile(frameMs, 0.50);
  const double p99 = Percentile(frameMs, 0.99);
  state.counters["frames"] = frames;
  state.counters["p50_ms"] = p50;
  state.counters["p99_ms"] = p99;
  state.counters["p99_over_p50"] = p50 > 0 ? p99 / p50 : 0.0;
  state.counters["max_ms"] = Percentile(frameMs, 1.0);
  state.counters["one_ride_p50_ms"] = Percentile(first.cpuMs, 0.50);
  state.counters["one_ride_p99_ms"] = Percentile(first.cpuMs, 0.99);
  state.counters["wall_p99_ms"] = Percentile(first.wallMs, 0.99);
  state.counters["draw_calls"] = first.drawCalls / frames;
  state.counters["instanced_draws"] = first.instanced / frames;
  state.counters["shadow_draws"] = first.shadowDraws / frames;
  state.counters["objects_drawn"] = first.visible / frames;
  state.counters["flight_m"] = first.flight;
  state.SetLabel(std::getenv("GALLIUM_NOOP") ? "GL front end only (GALLIUM_NOOP)" : "drawing with the GL");
}

BENCHMARK(BM_TestSceneFlightFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
