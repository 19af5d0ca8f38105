// CPU cost of one frame of the flight scene as the game app runs it (world, bicycle with its rider, follow
// camera, sun and shadows, fades) while the autopilot flies 3 km: culling, sorting, draw submission, physics,
// terrain and scenery streaming and everything else on the main thread, at 30 frames a second. The best
// components are fitted so that one attempt covers the distance; if an attempt ends sooner the autopilot
// restarts behind the fade and the count goes on.
//
// The GL is Mesa's with GALLIUM_NOOP set: every GL call goes through the driver's front end, but no pixel is
// drawn, so the figures leave the GPU out. Set PEDALWING_BENCH_DRAW=1 to measure with drawing anyway.
// PEDALWING_BENCH_FRAMES caps the frames (the smoke test uses a handful).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "apps/pedalwing/flight/FlightScene.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/FlightSceneBuilder.h"
#include "game/core/Constants.h"
#include "game/core/ContentTypes.h"
#include "game/progress/PrefsManager.h"

namespace {

constexpr float COURSE_METRES = 3000.0f;
// A ceiling in case the autopilot never gets there: ten minutes of game time.
constexpr int MAX_FRAMES = 18000;
constexpr int REPLAYS = 3;
constexpr float FRAME_SECONDS = 1.0f / 30.0f;
constexpr int SEED = 5;

int FrameLimit() {
  const char* text = std::getenv("PEDALWING_BENCH_FRAMES");
  const int limit = text ? std::atoi(text) : 0;
  return limit > 0 ? limit : MAX_FRAMES;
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

struct Ride {
  std::vector<double> cpuMs;
  double drawCalls = 0, instanced = 0, instances = 0, visible = 0, shadowDraws = 0, uploads = 0;
  float metres = 0.0f;
  int attempts = 1;
};

bool RideOnce(int limit, Ride& ride, std::string& error) {
  engine::Engine engine;
  engine::PlayerStore::Use(std::make_shared<engine::KeyValueStore>());
  game::PrefsManager::SaveString(game::Constants::KEY_PROPELLER, "PropellerT4");
  game::PrefsManager::SaveString(game::Constants::KEY_WINGS, "WingsT4");
  game::PrefsManager::SaveString(game::Constants::KEY_CHAIN, "ChainT4");
  engine::AssetRegistry registry;
  const engine::LoadResult loaded = registry.LoadDirectory(std::string(PEDALWING_SOURCE_DIR) + "/content");
  if (!loaded.ok) {
    error = loaded.errors.empty() ? "the content did not load" : loaded.errors.front();
    return false;
  }
  auto& renderer = engine.AddSystem<engine::RenderSystem>(std::string(PEDALWING_SOURCE_DIR) + "/content/shaders");
  renderer.SetScreenSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
  renderer.SetAntialiasingSamples(4);
  if (!renderer.LoadBuiltinShaders()) {
    error = "the built-in shaders did not build";
    return false;
  }
  engine::Random::InitState(SEED);
  game::Bicycle* bike = pedalwing::FlightScene::Build(engine, registry, true);
  if (!bike) {
    error = "the flight scene could not be built";
    return false;
  }
  renderer.UploadMeshes();  // as the game does behind its loading bar
  float lastX = bike->GetTransform().Position().x;
  for (int frame = 0; frame < limit && ride.metres < COURSE_METRES; ++frame) {
    const double cpuStart = ThreadMilliseconds();
    engine.RunFrame(FRAME_SECONDS);
    ride.cpuMs.push_back(ThreadMilliseconds() - cpuStart);
    const engine::RenderStats& stats = renderer.Stats();
    ride.drawCalls += stats.drawCalls;
    ride.instanced += stats.instancedDrawCalls;
    ride.instances += stats.instancesDrawn;
    ride.visible += stats.renderersVisible;
    ride.shadowDraws += stats.shadowDrawCalls;
    ride.uploads += stats.meshUploads;
    const float x = bike->GetTransform().Position().x;
    // A reset puts the bicycle back at the start: the distance so far stays counted.
    if (x < lastX - 50.0f) ++ride.attempts;
    else ride.metres += std::max(0.0f, x - lastX);
    lastX = x;
  }
  engine.Tasks().WaitIdle();
  engine::MainThreadQueue::Discard();
  engine::PlayerStore::Close();
  return true;
}

void BM_FlightSceneFrame(benchmark::State& state) {
  const char* draw = std::getenv("PEDALWING_BENCH_DRAW");
  if (!(draw && std::string(draw) == "1")) setenv("GALLIUM_NOOP", "1", 1);
  engine::LogCapture quiet;
  engine::RegisterRenderTypes();
  engine::RegisterAnimationTypes();
  game::RegisterContentTypes();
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
  // The ride is seeded, so replays differ mostly by what else the machine did meanwhile (the terrain workers'
  // timing aside): each frame's cost is its cheapest replay.
  const Ride& first = rides.front();
  std::vector<double> frameMs = first.cpuMs;
  for (const Ride& ride : rides)
    for (size_t i = 0; i < frameMs.size() && i < ride.cpuMs.size(); ++i) frameMs[i] = std::min(frameMs[i], ride.cpuMs[i]);
  const double frames = static_cast<double>(frameMs.size());
  const double p50 = Percentile(frameMs, 0.50);
  const double p99 = Percentile(frameMs, 0.99);
  state.counters["frames"] = frames;
  state.counters["p50_ms"] = p50;
  state.counters["p90_ms"] = Percentile(frameMs, 0.90);
  state.counters["p95_ms"] = Percentile(frameMs, 0.95);
  state.counters["p99_ms"] = p99;
  state.counters["p99_over_p50"] = p50 > 0 ? p99 / p50 : 0.0;
  state.counters["max_ms"] = Percentile(frameMs, 1.0);
  state.counters["one_ride_p50_ms"] = Percentile(first.cpuMs, 0.50);
  state.counters["one_ride_p99_ms"] = Percentile(first.cpuMs, 0.99);
  state.counters["draw_calls"] = first.drawCalls / frames;
  state.counters["instanced_draws"] = first.instanced / frames;
  state.counters["instances"] = first.instances / frames;
  state.counters["shadow_draws"] = first.shadowDraws / frames;
  state.counters["objects_drawn"] = first.visible / frames;
  state.counters["mesh_uploads"] = first.uploads / frames;
  state.counters["metres"] = first.metres;
  state.counters["attempts"] = first.attempts;
  state.SetLabel(std::getenv("GALLIUM_NOOP") ? "GL front end only (GALLIUM_NOOP)" : "drawing with the GL");
}

BENCHMARK(BM_FlightSceneFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
