// CPU cost of one frame of the flight scene as the game app runs it at the High quality level (world, bicycle
// with its rider, follow camera, sun and shadows, fades, and every effect: the atmospheric fog and light-shaft
// passes, the blob shadow, the wing-tip and wind trails, the moon) while the autopilot flies 3 km: culling,
// sorting, draw submission, physics, terrain and scenery streaming and everything else on the main thread, at
// 30 frames a second. The best components are fitted so that one attempt covers the distance; if an attempt
// ends sooner the autopilot restarts behind the fade and the count goes on.
//
// The GL is Mesa's with GALLIUM_NOOP set: every GL call goes through the driver's front end, but no pixel is
// drawn, so the figures leave the GPU out. Set PEDALWING_BENCH_DRAW=1 to measure with drawing anyway: the GL's
// own time per frame (timer queries) is then reported too. Every ride is flown twice more with the fog and
// light-shaft passes switched off, the rides with and without them taking turns so that whatever else the
// machine does weighs on both alike: the *_without_passes figures and, when drawing, gpu_ratio (with over
// without).
// PEDALWING_BENCH_FRAMES caps the frames (the smoke test uses a handful).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "apps/pedalwing/flight/GameFlow.h"
#include "bench/support/FrameBench.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/Bicycle.h"
#include "game/core/Constants.h"
#include "game/core/ContentTypes.h"
#include "game/core/Enums.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/progress/PrefsManager.h"

namespace {

constexpr float COURSE_METRES = 3000.0f;
// A ceiling in case the autopilot never gets there: ten minutes of game time.
constexpr int MAX_FRAMES = 18000;
constexpr int REPLAYS = 3;  // with every effect, and as many without the two passes
constexpr float FRAME_SECONDS = 1.0f / 30.0f;
constexpr int SEED = 5;
constexpr const char* FOG_FEATURE = "data/environment/AtmosphericFog";
constexpr const char* LIGHT_SHAFTS_FEATURE = "data/quality/LightShafts";

struct Ride : bench_support::FrameRide {
  float metres = 0.0f;
  int attempts = 1;
  bool passes = true;
  std::vector<double> gpuMs;  // the GL's time for the frames it answered for (drawing only)
};

bool RideOnce(int limit, Ride& ride, std::string& error) {
  engine::Engine engine;
  engine::PlayerStore::Use(std::make_shared<engine::KeyValueStore>());
  game::PrefsManager::SaveString(game::Constants::KEY_PROPELLER, "PropellerT4");
  game::PrefsManager::SaveString(game::Constants::KEY_WINGS, "WingsT4");
  game::PrefsManager::SaveString(game::Constants::KEY_CHAIN, "ChainT4");
  // Only unlocked parts are fitted from the store.
  for (const std::string& key : {game::Constants::KEY_UNLOCKED_PROPELLER_INDEX,
                                 game::Constants::KEY_UNLOCKED_WINGS_INDEX, game::Constants::KEY_UNLOCKED_CHAIN_INDEX})
    game::PrefsManager::SaveInt(key, 3);
  game::PrefsManager::SaveInt(game::Constants::KEY_GRAPHICS_QUALITY, static_cast<int>(game::Enums::QualityLevel::High));
  engine::AssetRegistry registry;
  const engine::LoadResult loaded = registry.LoadDirectory(std::string(PEDALWING_SOURCE_DIR) + "/content");
  if (!loaded.ok) {
    error = loaded.errors.empty() ? "the content did not load" : loaded.errors.front();
    return false;
  }
  engine::RenderSystem* const renderer = bench_support::FrameBench::AddRenderer(engine, error);
  if (!renderer) return false;
  engine::Random::InitState(SEED);
  game::Bicycle* bike = pedalwing::GameFlow::OpenFlight(engine, registry, true);
  if (!bike) {
    error = "the flight scene could not be built";
    return false;
  }
  renderer->UploadMeshes();  // as the game does behind its loading bar
  if (!ride.passes)
    for (const char* feature : {FOG_FEATURE, LIGHT_SHAFTS_FEATURE})
      if (auto* switched = registry.Find<engine::RenderFeature>(feature)) switched->SetActive(false);
  const bool drawing = !std::getenv("GALLIUM_NOOP");
  renderer->SetGpuTiming(drawing);
  float lastX = bike->GetTransform().Position().x;
  for (int frame = 0; frame < limit && ride.metres < COURSE_METRES; ++frame) {
    const double cpuStart = bench_support::FrameBench::ThreadMilliseconds();
    engine.RunFrame(FRAME_SECONDS);
    ride.cpuMs.push_back(bench_support::FrameBench::ThreadMilliseconds() - cpuStart);
    ride.draws.Add(renderer->Stats());
    if (drawing && renderer->Stats().gpuMilliseconds >= 0.0) ride.gpuMs.push_back(renderer->Stats().gpuMilliseconds);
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
  engine::LogCapture quiet;
  engine::RegisterRenderTypes();
  engine::RegisterAnimationTypes();
  game::RegisterContentTypes();
  int made = 0;
  std::vector<Ride> all = bench_support::FrameBench::Replays<Ride>(state, 2 * REPLAYS, MAX_FRAMES,
                                                                   [&made](int limit, Ride& ride, std::string& error) {
                                                                     ride.passes = made++ % 2 == 0;
                                                                     return RideOnce(limit, ride, error);
                                                                   });
  if (all.empty()) return;
  std::vector<Ride> rides, withoutPasses;
  for (Ride& ride : all) (ride.passes ? rides : withoutPasses).push_back(std::move(ride));
  // The ride is seeded, so replays differ mostly by what else the machine did meanwhile (the terrain workers'
  // timing aside).
  const Ride& first = rides.front();
  const std::vector<double> frameMs = bench_support::FrameBench::CheapestFrames(rides);
  const double frames = static_cast<double>(frameMs.size());
  bench_support::FrameBench::SetCounters(state, frameMs, first);
  state.counters["p90_ms"] = bench_support::FrameBench::Percentile(frameMs, 0.90);
  state.counters["p95_ms"] = bench_support::FrameBench::Percentile(frameMs, 0.95);
  state.counters["instances"] = first.draws.instances / frames;
  state.counters["mesh_uploads"] = first.draws.uploads / frames;
  state.counters["metres"] = first.metres;
  state.counters["attempts"] = first.attempts;
  // The same course without the two passes, in the same run: the main thread's share of their cost.
  const std::vector<double> withoutMs = bench_support::FrameBench::CheapestFrames(withoutPasses);
  const double withoutP50 = bench_support::FrameBench::Percentile(withoutMs, 0.50);
  state.counters["p50_ms_without_passes"] = withoutP50;
  const double withoutP99 = bench_support::FrameBench::Percentile(withoutMs, 0.99);
  state.counters["p99_ms_without_passes"] = withoutP99;
  if (withoutP50 > 0.0) state.counters["p99_over_p50_without_passes"] = withoutP99 / withoutP50;
  // The GL's side, where it drew: the passes' cost as the ratio of the frames with them to those without.
  auto gpuFrames = [](const std::vector<Ride>& of) {
    std::vector<double> ms;
    for (const Ride& ride : of) ms.insert(ms.end(), ride.gpuMs.begin(), ride.gpuMs.end());
    return ms;
  };
  const std::vector<double> gpuWith = gpuFrames(rides);
  const double with = bench_support::FrameBench::Percentile(gpuWith, 0.50);
  const double without = bench_support::FrameBench::Percentile(gpuFrames(withoutPasses), 0.50);
  if (with > 0.0 && without > 0.0) {
    state.counters["gpu_p50_ms"] = with;
    state.counters["gpu_p99_ms"] = bench_support::FrameBench::Percentile(gpuWith, 0.99);
    state.counters["gpu_p50_ms_without_passes"] = without;
    state.counters["gpu_ratio"] = with / without;
  }
}

BENCHMARK(BM_FlightSceneFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
