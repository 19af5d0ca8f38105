// The flight screen's interface cost per frame without the GPU: the screen's own components updating (minimap,
// energy bar, pedal, reward rays, benchmark overlay), the layout of every canvas and the building of the frame's
// interface mesh that the render pass submits. In flight the minimap's two labels change every frame, which
// lays their text out again; the second benchmark writes them as a flight does.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>

#include "bench/support/ShippedContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiResources.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/ui/gameplay/BenchmarkCanvas.h"
#include "game/ui/gameplay/EnergyController.h"
#include "game/ui/gameplay/GameplayScreens.h"
#include "game/ui/gameplay/MinimapController.h"
#include "game/ui/gameplay/PedalController.h"
#include "game/ui/gameplay/RewardScreenController.h"

namespace {

// The flight scene on flat ground (the world's cost is not the interface's) with the shipped screens over it.
class FlightScreen {
 public:
  FlightScreen() : content("pedalwing-ui-bench") {
    engine::Random::InitState(5);
    if (!content.error.empty()) return;
    game::Bicycle* bike = content.BuildBicycleOnFlatGround(engine);
    if (!bike || !game::GameplayScreens::Build(content.registry, *bike)) return;
    game::FlightSceneBuilder::RunFrames(engine, 3, 1.0f / 30.0f);
    const engine::Scene& scene = engine.Scenes().ActiveScene();
    minimap = scene.FindObjectOfType<game::MinimapController>();
    energy = scene.FindObjectOfType<game::EnergyController>();
    pedal = scene.FindObjectOfType<game::PedalController>();
    reward = scene.FindObjectOfType<game::RewardScreenController>(true);
    overlay = scene.FindObjectOfType<game::BenchmarkCanvas>();
  }
  ~FlightScreen() {
    engine::LocalGameServices::SetActive(nullptr);
    engine::PhysicsLayers::Reset();
  }
  bool Ready() const { return minimap && energy && pedal && reward && overlay; }

  // One frame of the interface: the screen's updates, the layout, the mesh.
  size_t Frame(const engine::Vector2& screenSize) {
    minimap->Update();
    energy->Update();
    pedal->Update();
    reward->Update();
    overlay->Update();
    mesh.Clear();
    for (engine::Canvas* canvas : engine::Canvas::RootCanvasesInOrder()) {
      canvas->UpdateLayout(screenSize);
      canvas->Populate(mesh, engine::UiResources::Shared());
    }
    return mesh.vertices.size();
  }

  game::MinimapController* minimap = nullptr;
  game::EnergyController* energy = nullptr;
  game::PedalController* pedal = nullptr;
  game::RewardScreenController* reward = nullptr;
  game::BenchmarkCanvas* overlay = nullptr;

 private:
  bench_support::ShippedContent content;
  engine::Engine engine;
  engine::UiMesh mesh;
};

void BM_GameplayScreenFrame(benchmark::State& state) {
  FlightScreen screen;
  if (!screen.Ready()) {
    state.SkipWithError("the flight screen could not be built from the content");
    return;
  }
  const engine::Vector2 size(1920.0f, 1080.0f);
  size_t vertices = 0;
  for (auto _ : state) benchmark::DoNotOptimize(vertices = screen.Frame(size));
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_GameplayScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_GameplayScreenFrameInFlight(benchmark::State& state) {
  FlightScreen screen;
  if (!screen.Ready()) {
    state.SkipWithError("the flight screen could not be built from the content");
    return;
  }
  engine::Text* flown = screen.minimap->flightDistanceTxt.Get();
  engine::Text* missing = screen.minimap->componentDistanceTxt.Get();
  const engine::Vector2 size(1920.0f, 1080.0f);
  float distance = 0.0f;
  size_t vertices = 0;
  for (auto _ : state) {
    vertices = screen.Frame(size);
    // What the minimap writes at 15 m/s, 30 frames a second.
    distance += 0.5f;
    flown->SetText(game::MinimapController::FormatFlightDistance(distance));
    missing->SetText(game::MinimapController::FormatMissingDistance(700.0f - distance));
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_GameplayScreenFrameInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
