// How long the game keeps a player waiting when the scene changes, beyond the waits it is designed to have
// (the door's swing and the fades to and from black): from the tap on the shed's door to the first frame of
// the flight with its controls enabled and the screen clear, and from the flight's home button back to the
// shed's first clear frame. Frames run back to back at the game's 30 frames a second step over a GL context
// (GALLIUM_NOOP: the GPU left out, as in the frame benchmarks), content already loaded, so the wall time of
// those frames is the machine's work; the designed game time is reported beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "apps/pedalwing/flight/GameFlow.h"
#include "bench/support/FrameBench.h"
#include "engine/anim/AnimationTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerStore.h"
#include "engine/ui/UiSystem.h"
#include "game/camera/CameraEffects.h"
#include "game/core/ContentTypes.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/flow/GameManager.h"
#include "game/shed/ExitInteractable.h"
#include "game/ui/gameplay/GameplayCanvas.h"

namespace {

constexpr float FRAME_SECONDS = 1.0f / 30.0f;
constexpr int MAX_FRAMES = 600;

double WallMilliseconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

struct Change {
  double wallMs = 0.0;        // from the tap to the first clear frame of the new scene
  double worstFrameMs = 0.0;  // the longest frame among them: the hitch a player could see
  double gameSeconds = 0.0;   // the designed waits (door, fades) in game time
};

// Frames until the named scene runs with its screen clear.
bool RunUntilShown(engine::Engine& engine, const char* scene, Change& change) {
  const double start = WallMilliseconds();
  const float gameStart = engine::Time::GameTime();
  bool ranAFrame = false;
  for (int frame = 0; frame < MAX_FRAMES; ++frame) {
    const double frameStart = WallMilliseconds();
    game::FlightSceneBuilder::RunFrame(engine, FRAME_SECONDS);
    change.worstFrameMs = std::max(change.worstFrameMs, WallMilliseconds() - frameStart);
    const bool there = engine.Scenes().ActiveScene().Name() == scene && !engine.Scenes().IsLoadPending();
    const game::CameraEffects* fade = game::CameraEffects::OfMainCamera();
    if (there && ranAFrame && fade && !fade->IsFading()) {
      change.wallMs = WallMilliseconds() - start;
      change.gameSeconds = engine::Time::GameTime() - gameStart;
      return true;
    }
    ranAFrame = there;
  }
  return false;
}

void BM_SceneChange(benchmark::State& state) {
  const std::unique_ptr<engine::Window> window = bench_support::FrameBench::OpenWindow(state);
  if (!window) return;
  engine::RegisterRenderTypes();
  engine::RegisterAnimationTypes();
  game::RegisterContentTypes();
  engine::AssetRegistry registry;
  const engine::LoadResult loaded = registry.LoadDirectory(std::string(PEDALWING_SOURCE_DIR) + "/content");
  if (!loaded.ok) {
    state.SkipWithError("the content did not load");
    return;
  }
  std::vector<Change> toFlight, toShed;
  for (auto _ : state) {
    engine::Engine engine;
    engine::PlayerStore::Use(std::make_shared<engine::KeyValueStore>());
    std::string error;
    engine::RenderSystem* renderer = bench_support::FrameBench::AddRenderer(engine, error);
    if (!renderer) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine.AddSystem<engine::UiSystem>(renderer);
    Change ignored;
    // Straight to the shed: the intro waits for a player.
    pedalwing::GameFlowOptions options;
    options.firstScene = game::GameManager::MAIN_MENU_SCENE_NAME;
    if (!pedalwing::GameFlow::Start(engine, registry, options) || !RunUntilShown(engine, "MainMenu", ignored)) {
      state.SkipWithError("the shed did not open");
      return;
    }
    auto* door = engine.Scenes().ActiveScene().FindObjectOfType<game::ExitInteractable>();
    if (!door) {
      state.SkipWithError("the shed has no door");
      return;
    }
    door->Interact();
    toFlight.emplace_back();
    if (!RunUntilShown(engine, "Gameplay", toFlight.back())) {
      state.SkipWithError("the flight did not open");
      return;
    }
    engine.Scenes().ActiveScene().FindObjectOfType<game::GameplayCanvas>()->GoToMainMenu();
    toShed.emplace_back();
    if (!RunUntilShown(engine, "MainMenu", toShed.back())) {
      state.SkipWithError("the shed did not open again");
      return;
    }
    engine.Tasks().WaitIdle();
    engine::MainThreadQueue::Discard();
  }
  auto report = [&](const char* name, const std::vector<Change>& changes) {
    Change best = changes.front();
    for (const Change& change : changes) {
      if (change.wallMs < best.wallMs) best = change;
    }
    state.counters[std::string(name) + "_tap_to_clear_ms"] = best.wallMs;
    state.counters[std::string(name) + "_worst_frame_ms"] = best.worstFrameMs;
    state.counters[std::string(name) + "_designed_wait_s"] = best.gameSeconds;
  };
  report("to_flight", toFlight);
  report("to_shed", toShed);
}
BENCHMARK(BM_SceneChange)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
