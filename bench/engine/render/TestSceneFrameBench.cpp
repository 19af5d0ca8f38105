// CPU cost of one frame of the test scene (the flight scene's stand-in) while the autopilot rides and flies
// its 3 km: culling, sorting, draw submission and everything else on the main thread. Once as the scene is
// (its moon only), once with four point lights riding along with the bicycle, which light the ground pieces,
// trees and houses they pass: what choosing each object's lights and splitting its batches costs.
//
// The GL is Mesa's with GALLIUM_NOOP set: every GL call goes through the driver's front end as usual, but no
// pixel is ever drawn, so the figures leave the GPU out (with llvmpipe drawing, rasterising would be counted
// as CPU time). Set PEDALWING_BENCH_DRAW=1 to measure with drawing anyway.
// PEDALWING_BENCH_FRAMES caps the frames (the smoke test uses a handful).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/pedalwing/demo/DemoGlider.h"
#include "apps/pedalwing/demo/TestScene.h"
#include "bench/support/FrameBench.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"

namespace {

// The autopilot's whole course: run-up, about 3 km of flight and the landing, at 30 frames a second.
constexpr int FULL_FLIGHT_FRAMES = 4800;
constexpr int REPLAYS = 3;
// The lamps around the bicycle: places from it, reach and brightness.
constexpr float LAMP_RANGE = 14.0f;
constexpr float LAMP_INTENSITY = 6.0f;
const engine::Vector3 LAMP_PLACES[] = {{-4, 2, -4}, {4, 2, -4}, {-4, 2, 4}, {4, 2, 4}};

// Per-frame figures of one ride down the course.
struct Ride : bench_support::FrameRide {
  std::vector<double> wallMs;
  float flight = 0.0f;
  double lightSets = 0.0;  // summed over frames
};

// The scene's palette, the one piece of content it reads (it outlives the engine that uses it).
bool LoadPalette(engine::AssetRegistry& content, std::string& error) {
  engine::RegisterRenderTypes();
  const std::string path = "data/environment/Test.json";
  std::ifstream in(std::string(PEDALWING_SOURCE_DIR) + "/content/" + path);
  std::stringstream text;
  text << in.rdbuf();
  const engine::LoadResult loaded = content.LoadFiles({{path, "content/" + path, text.str()}});
  if (!loaded.ok) error = loaded.errors.empty() ? "content/" + path + " is missing" : loaded.errors.front();
  return loaded.ok;
}

bool RideOnce(int limit, Ride& ride, std::string& error, bool lamps) {
  engine::AssetRegistry content;
  if (!LoadPalette(content, error)) return false;
  engine::Engine engine;
  engine::RenderSystem* const renderer = bench_support::FrameBench::AddRenderer(engine, error);
  if (!renderer) return false;
  pedalwing::DemoGlider& glider = pedalwing::TestScene::Build(engine.Scenes().ActiveScene(), 7, true);
  if (lamps) {
    for (const engine::Vector3& place : LAMP_PLACES) {
      engine::SceneObject& object = engine.Scenes().ActiveScene().CreateObject("Lamp", &glider.GetSceneObject());
      object.GetTransform().SetLocalPosition(place);
      auto& lamp = object.AddComponent<engine::Light>();
      lamp.type = engine::LightType::Point;
      lamp.range = LAMP_RANGE;
      lamp.intensity = LAMP_INTENSITY;
    }
  }
  renderer->UploadMeshes();  // as the game does behind its loading bar
  for (int frame = 0; frame < limit; ++frame) {
    const double cpuStart = bench_support::FrameBench::ThreadMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    engine.RunFrame(1.0f / 30.0f);
    const auto end = std::chrono::steady_clock::now();
    ride.cpuMs.push_back(bench_support::FrameBench::ThreadMilliseconds() - cpuStart);
    ride.wallMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    ride.draws.Add(renderer->Stats());
    ride.lightSets += renderer->Stats().lightSets;
    const pedalwing::DemoGlider::Phase phase = glider.CurrentPhase();
    if (phase == pedalwing::DemoGlider::Phase::Landed || phase == pedalwing::DemoGlider::Phase::Crashed) break;
  }
  ride.flight = glider.FlightDistance();
  return true;
}

void TestSceneFlightFrame(benchmark::State& state, bool lamps) {
  engine::LogCapture quiet;
  const std::vector<Ride> rides = bench_support::FrameBench::Replays<Ride>(
      state, REPLAYS, FULL_FLIGHT_FRAMES,
      [lamps](int limit, Ride& ride, std::string& error) { return RideOnce(limit, ride, error, lamps); });
  if (rides.empty()) return;
  // The course is deterministic, so replays differ only by what else the machine did meanwhile.
  const Ride& first = rides.front();
  bench_support::FrameBench::SetCounters(state, bench_support::FrameBench::CheapestFrames(rides), first);
  state.counters["wall_p99_ms"] = bench_support::FrameBench::Percentile(first.wallMs, 0.99);
  state.counters["flight_m"] = first.flight;
  state.counters["light_sets"] = first.lightSets / static_cast<double>(first.cpuMs.size());
}

void BM_TestSceneFlightFrame(benchmark::State& state) { TestSceneFlightFrame(state, false); }
void BM_TestSceneFlightFrameFourPointLights(benchmark::State& state) { TestSceneFlightFrame(state, true); }

BENCHMARK(BM_TestSceneFlightFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestSceneFlightFrameFourPointLights)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
