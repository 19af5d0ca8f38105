// Memory left behind by window resizes: the renderer's frame, multisample and post-processing targets are made
// again at every new drawable size. The window is resized through eight shapes (landscape, 4:3, portrait, up
// to 1920 × 1080) a hundred times, two frames each, then back to where it started; the figures are what grew
// from before the first resize to after the last:
//   render_targets, render_target_MB  the renderer's own targets alive at the end and their GL storage
//   new_live_KB                       bytes held through operator new (the engine's C++ allocations; LLVM's
//                                     shader compiler in llvmpipe allocates this way too)
//   heap_in_use_MB                    bytes malloc has handed out and not had back (the driver's included)
//   heap_held_MB                      bytes malloc holds from the system, used or free
//   resident_MB                       the process's resident memory
// Once with glibc's own policy and once with the game's HeapPolicy (it cannot be undone, so it runs second).
// The GL draws (llvmpipe), as a player's software GL does: its storage is the memory in question. Set
// PEDALWING_BENCH_DRAW=0 for the no-op driver. PEDALWING_BENCH_RESIZES sets the count (the smoke test: 3).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "bench/support/FrameBench.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/HeapPolicy.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"

namespace {

std::atomic<long long> newLiveBytes{0};

}  // namespace

// Every C++ allocation of this program is counted, whoever makes it (over-aligned ones excepted: they keep
// the library's own operators, which pair with each other).
void* operator new(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  newLiveBytes.fetch_add(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
  return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept {
  if (!block) return;
  newLiveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(block)), std::memory_order_relaxed);
  std::free(block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { operator delete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { operator delete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { operator delete(block); }

namespace {

constexpr int DEFAULT_RESIZES = 100;
constexpr int FRAMES_PER_SIZE = 2;
constexpr int WARM_UP_FRAMES = 10;
constexpr int START_WIDTH = 1280;
constexpr int START_HEIGHT = 720;
// Landscape, 4:3, portrait, a phone's and a monitor's.
constexpr int SIZES[][2] = {{1024, 768}, {1920, 1080}, {800, 600},   {1600, 900},
                            {720, 1280}, {1366, 768},  {1080, 1920}, {1280, 720}};
constexpr double MEGABYTE = 1024.0 * 1024.0;

struct MemoryFigures {
  double newLive = 0, heapInUse = 0, heapHeld = 0, resident = 0, targetBytes = 0, targets = 0;

  static MemoryFigures Now() {
    MemoryFigures figures;
    figures.newLive = static_cast<double>(newLiveBytes.load());
#if defined(__GLIBC__)
    const struct mallinfo2 heap = mallinfo2();
    figures.heapInUse = static_cast<double>(heap.uordblks + heap.hblkhd);
    figures.heapHeld = static_cast<double>(heap.arena + heap.hblkhd);
#endif
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmRSS:", 0) == 0) figures.resident = std::atof(line.c_str() + 6) * 1024.0;
    figures.targetBytes = static_cast<double>(engine::RenderTarget::LiveBytes());
    figures.targets = engine::RenderTarget::LiveCount();
    return figures;
  }
};

int ResizeCount() {
  const char* text = std::getenv("PEDALWING_BENCH_RESIZES");
  const int count = text ? std::atoi(text) : 0;
  return count > 0 ? count : DEFAULT_RESIZES;
}

void DrawFrames(engine::Engine& engine, int frames) {
  for (int frame = 0; frame < frames; ++frame) engine.RunFrame(1.0f / 30.0f);
}

void ResizeMemory(benchmark::State& state, bool heapPolicy) {
  engine::LogCapture quiet;
  setenv("PEDALWING_BENCH_DRAW", "1", 0);
  if (heapPolicy && !engine::HeapPolicy::Install()) {
    state.SkipWithError("unavailable: the C library has no large-block setting");
    return;
  }
  const std::unique_ptr<engine::Window> window = bench_support::FrameBench::OpenWindow(state);
  if (!window) return;
  const int resizes = ResizeCount();
  for (auto _ : state) {
    engine::Engine engine;
    std::string error;
    engine::RenderSystem* const renderer = bench_support::FrameBench::AddRenderer(engine, error);
    if (!renderer) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::SceneObject& object = engine.Scenes().ActiveScene().CreateObject("Camera");
    object.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    auto& camera = object.AddComponent<engine::Camera>();
    camera.renderPostProcessing = true;
    camera.antialiasing = engine::AntialiasingMode::FXAA;
    renderer->SetScreenSize(START_WIDTH, START_HEIGHT);
    DrawFrames(engine, WARM_UP_FRAMES);
    const MemoryFigures before = MemoryFigures::Now();
    for (int resize = 0; resize < resizes; ++resize) {
      const int* size = SIZES[resize % std::size(SIZES)];
      renderer->SetScreenSize(size[0], size[1]);
      DrawFrames(engine, FRAMES_PER_SIZE);
    }
    renderer->SetScreenSize(START_WIDTH, START_HEIGHT);
    DrawFrames(engine, FRAMES_PER_SIZE);
    const MemoryFigures after = MemoryFigures::Now();
    state.counters["resizes"] = resizes;
    state.counters["render_targets"] = after.targets;
    state.counters["render_targets_growth"] = after.targets - before.targets;
    state.counters["render_target_MB"] = after.targetBytes / MEGABYTE;
    state.counters["render_target_growth_MB"] = (after.targetBytes - before.targetBytes) / MEGABYTE;
    state.counters["new_live_growth_KB"] = (after.newLive - before.newLive) / 1024.0;
    state.counters["heap_in_use_growth_MB"] = (after.heapInUse - before.heapInUse) / MEGABYTE;
    state.counters["heap_held_growth_MB"] = (after.heapHeld - before.heapHeld) / MEGABYTE;
    state.counters["resident_growth_MB"] = (after.resident - before.resident) / MEGABYTE;
    state.counters["resident_MB"] = after.resident / MEGABYTE;
  }
  state.SetLabel(std::string(heapPolicy ? "HeapPolicy" : "glibc's policy") + ", " +
                 (std::getenv("GALLIUM_NOOP") ? "GALLIUM_NOOP" : "drawing"));
}

void BM_ResizeMemoryGlibcPolicy(benchmark::State& state) { ResizeMemory(state, false); }
void BM_ResizeMemoryHeapPolicy(benchmark::State& state) { ResizeMemory(state, true); }

// In this order: the policy, once installed, stays.
BENCHMARK(BM_ResizeMemoryGlibcPolicy)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeMemoryHeapPolicy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
