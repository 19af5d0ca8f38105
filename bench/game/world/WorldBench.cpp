// The world's costs: a chunk's grid on a worker, applying it on the main thread, the frames around a cell
// crossing, and the per-frame main-thread cost of a whole ride over the authored world.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/support/ShippedContent.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/terrain/TerrainData.h"
#include "engine/terrain/TerrainMeshBuilder.h"
#include "game/progress/DataManager.h"
#include "game/world/ChunkManager.h"
#include "game/world/SO_EnvironmentPrefabs.h"
#include "game/world/SO_LevelData.h"
#include "game/world/TerrainChunk.h"
#include "game/world/TerrainManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float FRAME = 1.0f / 30.0f;
// The top speed the ride assumes; a flight is rarely faster.
constexpr float TOP_SPEED = 60.0f;

// The main thread's own CPU time: a frame whose wall time is far above it was waiting (for a lock, or for
// the machine), not computing.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The flight scene's world from the authored content, with the camera standing in for the bicycle.
class World {
 public:
  World() : content("pedalwing-world-bench"), error(content.error) {
    engine.AddSystem<engine::PhysicsSystem>();
    if (!error.empty()) return;
    engine::SceneObject& dataObject = engine.Scenes().ActiveScene().CreateObject("DataManager", nullptr, false);
    auto& data = dataObject.AddComponent<game::DataManager>();
    data.LevelData = registry.Find<game::SO_LevelData>("data/world/LevelData");
    data.EnvironmentPrefabs = registry.Find<game::SO_EnvironmentPrefabs>("data/world/EnvironmentPrefabs");
    dataObject.SetActive(true);
    camera = &engine.Scenes().ActiveScene().CreateObject("Main Camera");
    camera->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    camera->AddComponent<engine::Camera>();
    engine::Instantiate(*registry.Find<engine::Prefab>("prefabs/world/World"));
    terrain = game::TerrainManager::Instance();
    chunks = game::ChunkManager::Instance();
  }

  // The bicycle's reset, then everything it started finished.
  void Reset(float x) {
    MoveTo(x);
    engine::Random::InitState(1);
    terrain->ResetTerrainManager();
    chunks->ResetChunkManager();
    Settle();
  }
  void MoveTo(float x) { camera->GetTransform().SetPosition(engine::Vector3(x, 0.0f, 0.0f)); }
  // Frames until no generation, fill or empty is left.
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      engine.CompleteWorkerTasks();
      engine.RunFrame(FRAME);
    }
  }
  // One frame's main-thread time (and, in lastFrameCpu, the CPU time it used); the workers' results of this
  // frame are then awaited, as a real frame's length would.
  double TimedFrame() {
    const double cpuStart = ThreadCpuSeconds();
    const Clock::time_point start = Clock::now();
    engine.RunFrame(FRAME);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    lastFrameCpu = ThreadCpuSeconds() - cpuStart;
    engine.Tasks().WaitIdle();
    return seconds;
  }
  double lastFrameCpu = 0.0;

  // Before the engine: the scene goes before the assets its objects were cloned from.
  bench_support::ShippedContent content;
  engine::Engine engine;
  engine::AssetRegistry& registry = content.registry;
  std::string error;
  engine::SceneObject* camera = nullptr;
  game::TerrainManager* terrain = nullptr;
  game::ChunkManager* chunks = nullptr;
};

// p50, p99 and the worst of a set of frame times, in milliseconds.
void Percentiles(benchmark::State& state, const std::string& prefix, std::vector<double> seconds) {
  if (seconds.empty()) return;
  std::sort(seconds.begin(), seconds.end());
  const auto at = [&](double q) {
    return seconds[std::min(seconds.size() - 1, static_cast<size_t>(q * static_cast<double>(seconds.size())))] * 1000.0;
  };
  state.counters[prefix + "p50_ms"] = at(0.50);
  state.counters[prefix + "p99_ms"] = at(0.99);
  state.counters[prefix + "max_ms"] = seconds.back() * 1000.0;
}

game::TerrainChunk::GenerationInput AuthoredChunk(const game::TerrainManager& terrain) {
  game::TerrainChunk::GenerationInput input;
  input.settings = terrain.Settings();
  input.subdivisions = terrain.subdivisions;
  input.chunkDepth = terrain.chunkDepth;
  input.transformPosition = engine::Vector3(300.0f, -100.0f, 0.0f);
  return input;
}

void BM_ChunkHeightGrid(benchmark::State& state) {
  World world;
  if (!world.error.empty()) return state.SkipWithError(world.error.c_str());
  const game::TerrainChunk::GenerationInput input = AuthoredChunk(*world.terrain);
  for (auto _ : state) benchmark::DoNotOptimize(game::TerrainChunk::GenerateHeights(input));
  state.counters["samples"] = static_cast<double>(input.Segments() * input.Segments());
}
BENCHMARK(BM_ChunkHeightGrid)->Unit(benchmark::kMillisecond);

// Everything a worker does for one chunk where the ground is drawn: the grid and the mesh built from it.
// Headless runs compute the grid alone (BM_ChunkHeightGrid).
void BM_ChunkWorkerTask(benchmark::State& state) {
  World world;
  if (!world.error.empty()) return state.SkipWithError(world.error.c_str());
  const game::TerrainChunk::GenerationInput input = AuthoredChunk(*world.terrain);
  for (auto _ : state) {
    engine::TerrainData data;
    data.SetHeightmapResolution(input.Segments());
    data.SetSize(engine::Vector3(300.0f, input.chunkDepth, 300.0f));
    data.SetHeights(game::TerrainChunk::GenerateHeights(input));
    benchmark::DoNotOptimize(engine::TerrainMeshBuilder::BuildMesh(data, input.palette, "chunk"));
  }
}
BENCHMARK(BM_ChunkWorkerTask)->Unit(benchmark::kMillisecond);

// The main thread's part of one collision chunk, headless: heights into the data, the collider's grid, the
// chunk it replaces destroyed, and the height-field shape built at the next physics flush.
void BM_ChunkApplyOnMainThread(benchmark::State& state) {
  World world;
  if (!world.error.empty()) return state.SkipWithError(world.error.c_str());
  world.Reset(0.0f);
  const engine::Prefab& prefab = *world.registry.Find<engine::Prefab>("prefabs/world/TerrainChunk");
  auto* physics = world.engine.GetSystem<engine::PhysicsSystem>();
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneObject* copy = engine::Instantiate(prefab, &world.terrain->GetSceneObject());
    copy->GetTransform().SetPosition(engine::Vector3(0.0f, -90.0f, 0.0f));
    auto* chunk = copy->GetComponent<game::TerrainChunk>();
    chunk->manager = world.terrain;
    chunk->GenerateTerrainChunk(1, true);
    world.engine.Tasks().WaitIdle();
    state.ResumeTiming();
    engine::MainThreadQueue::Drain();
    physics->Flush();
  }
}
BENCHMARK(BM_ChunkApplyOnMainThread)->Unit(benchmark::kMillisecond);

// The frame in which the camera crosses a 100 m cell and a chunk boundary at once: three terrain generations
// start and the new chunk's first 30 props spawn while the released chunk's first 30 go. Then the frame after
// it, which applies the three grids and spawns the next 30 props.
void BM_CellCrossingFrames(benchmark::State& state) {
  World world;
  if (!world.error.empty()) return state.SkipWithError(world.error.c_str());
  world.Reset(0.0f);
  std::vector<double> crossing, crossingCpu, after;
  float boundary = 450.0f;
  for (auto _ : state) {
    world.MoveTo(boundary - 51.0f);
    world.Settle();
    world.MoveTo(boundary + 1.0f);
    crossing.push_back(world.TimedFrame());
    crossingCpu.push_back(world.lastFrameCpu);
    after.push_back(world.TimedFrame());
    state.SetIterationTime(crossing.back());
    boundary += 300.0f;
  }
  Percentiles(state, "crossing_", crossing);
  Percentiles(state, "crossing_cpu_", crossingCpu);
  Percentiles(state, "next_frame_", after);
}
BENCHMARK(BM_CellCrossingFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every frame of a ride at top speed, 30 frames a second, over the authored level and beyond.
void BM_Ride(benchmark::State& state) {
  World world;
  if (!world.error.empty()) return state.SkipWithError(world.error.c_str());
  const char* override = std::getenv("PEDALWING_BENCH_RIDE_METRES");
  const float length = override ? std::strtof(override, nullptr) : 5000.0f;
  std::vector<double> frames, framesCpu;
  for (auto _ : state) {
    world.Reset(0.0f);
    frames.clear();
    framesCpu.clear();
    for (float x = 0.0f; x < length; x += TOP_SPEED * FRAME) {
      world.MoveTo(x);
      frames.push_back(world.TimedFrame());
      framesCpu.push_back(world.lastFrameCpu);
    }
    double total = 0.0;
    for (const double f : frames) total += f;
    state.SetIterationTime(total / static_cast<double>(frames.size()));
  }
  state.counters["frames"] = static_cast<double>(frames.size());
  Percentiles(state, "", frames);
  Percentiles(state, "cpu_", framesCpu);
}
BENCHMARK(BM_Ride)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
