// CPU cost of one frame of the shed (the main menu) as the game runs it: the room with its lamps and the
// evening sun, the camera operator turning the view a full circle, the flashlight switched on for the second
// half turn, and a flight to the build bench's viewpoint and back, at 30 frames a second.
//
// The GL is Mesa's with GALLIUM_NOOP set: every GL call goes through the driver's front end, but no pixel is
// drawn, so the figures leave the GPU out. Set PEDALWING_BENCH_DRAW=1 to measure with drawing anyway.
// PEDALWING_BENCH_FRAMES caps the frames (the smoke test uses a handful).
//
// Looking at the shed: with PEDALWING_BENCH_DRAW=1, PEDALWING_SHED_SCREENSHOT=FILE.png writes a picture of
// the shed once it has faded in instead, seen from PEDALWING_SHED_VIEW="pitch,yaw" (the rig's authored
// view otherwise), with the flashlight on if PEDALWING_SHED_FLASHLIGHT=1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/support/FrameBench.h"
#include "bench/support/ShippedContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/render/QualityLevels.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Localization.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/shed/Interactable.h"
#include "game/shed/ShedCameraOperator.h"
#include "game/shed/ShedInputManager.h"

namespace {

constexpr const char* SCENE = "MainMenu";
constexpr const char* BENCH_OBJECT = "Workbench";
constexpr const char* QUALITY_LEVELS = "data/quality/QualityLevels";
constexpr float FRAME_SECONDS = 1.0f / 30.0f;
constexpr int REPLAYS = 3;
// A full turn at 1.2° a physics step, the flight there and back, and a little standing still.
constexpr int TURN_FRAMES = 400;
constexpr int FLIGHT_FRAMES = 120;
constexpr int WHOLE_COURSE = TURN_FRAMES + 2 * FLIGHT_FRAMES;
constexpr float TURN_SPEED = 1.2f;
// The scene opens clearing from black: a picture waits until it is clear.
constexpr int SCREENSHOT_FRAMES = 40;

struct Ride : bench_support::FrameRide {
  int additionalLights = 0;
  int lightsPerObject = 0;
};

bool OpenShed(engine::Engine& engine, const engine::AssetRegistry& registry, std::string& error) {
  engine.AddSystem<engine::PhysicsSystem>();
  engine::RenderSystem* renderer = bench_support::FrameBench::AddRenderer(engine, error);
  if (!renderer) return false;
  engine.AddSystem<engine::UiSystem>(renderer);
  registry.RegisterScenes(engine.Scenes());
  if (!engine.Scenes().LoadScene(SCENE)) {
    error = "no MainMenu scene in the content";
    return false;
  }
  // The load happens at the end of the first frame; the scene's objects start in the second.
  engine.RunFrames(2, FRAME_SECONDS);
  if (!game::ShedCameraOperator::Instance() || !game::ShedInputManager::Instance()) {
    error = "the shed has no camera operator or input manager";
    return false;
  }
  renderer->UploadMeshes();
  return true;
}

game::Interactable* Bench() {
  for (game::Interactable* found : engine::FindObjectsOfType<game::Interactable>())
    if (found->GetSceneObject().Name() == BENCH_OBJECT) return found;
  return nullptr;
}

bool RideOnce(const engine::AssetRegistry& registry, int limit, Ride& ride, std::string& error) {
  engine::Engine engine;
  if (!OpenShed(engine, registry, error)) return false;
  auto& renderer = *engine.GetSystem<engine::RenderSystem>();
  game::ShedCameraOperator* rig = game::ShedCameraOperator::Instance();
  game::ShedInputManager* input = game::ShedInputManager::Instance();
  game::Interactable* bench = Bench();
  for (int frame = 0; frame < limit; ++frame) {
    if (frame < TURN_FRAMES) rig->velocityX = TURN_SPEED;
    if (frame == TURN_FRAMES / 2) input->ToggleFlashlight();
    if (frame == TURN_FRAMES && bench) bench->Interact();
    if (frame == TURN_FRAMES + FLIGHT_FRAMES && bench) bench->ExitInteractionMode();
    const double cpuStart = bench_support::FrameBench::ThreadMilliseconds();
    engine.RunFrame(FRAME_SECONDS);
    ride.cpuMs.push_back(bench_support::FrameBench::ThreadMilliseconds() - cpuStart);
    ride.draws.Add(renderer.Stats());
    ride.additionalLights = std::max(ride.additionalLights, renderer.Stats().additionalLights);
    ride.lightsPerObject = renderer.Stats().maxLightsPerObject;
  }
  return true;
}

// The picture mode: one frame from the asked-for view, written as a PNG.
bool Screenshot(const engine::AssetRegistry& registry, const char* file, std::string& error) {
  engine::Engine engine;
  if (!OpenShed(engine, registry, error)) return false;
  if (const char* view = std::getenv("PEDALWING_SHED_VIEW")) {
    float pitch = 0.0f, yaw = 0.0f;
    if (std::sscanf(view, "%f,%f", &pitch, &yaw) == 2)
      game::ShedCameraOperator::Instance()->GetTransform().SetLocalEulerAngles(engine::Vector3(pitch, yaw, 0.0f));
  }
  if (const char* light = std::getenv("PEDALWING_SHED_FLASHLIGHT"); light && std::string(light) == "1")
    game::ShedInputManager::Instance()->ToggleFlashlight();
  engine.RunFrames(SCREENSHOT_FRAMES, FRAME_SECONDS);
  int width = 0, height = 0;
  const auto pixels = engine.GetSystem<engine::RenderSystem>()->ReadFramePixels(width, height);
  if (!engine::ImageFile::WritePng(file, width, height, pixels, error)) return false;
  std::printf("shed screenshot: %s\n", file);
  return true;
}

void BM_ShedFrame(benchmark::State& state) {
  engine::LogCapture quiet;
  const bench_support::ShippedContent content("pedalwing-shed-bench");
  if (!content.error.empty()) {
    state.SkipWithError(content.error.c_str());
    return;
  }
  // The game's default quality level, with the shed's own limit of lights per object, as the game sets them.
  const auto* levels = content.registry.Find<engine::QualityLevels>(QUALITY_LEVELS);
  if (!levels) {
    state.SkipWithError("no quality levels in the content");
    return;
  }
  engine::QualitySettings::Configure(*levels);
  if (engine::RenderPipelineAsset* pipeline = engine::QualitySettings::CurrentPipeline())
    pipeline->maxAdditionalLights = game::GameManager::MAIN_MENU_ADDITIONAL_LIGHTS;
  // The labels show their texts, in English, as the game would.
  engine::Localization texts;
  const engine::LoadResult loaded = texts.LoadDirectory(std::string(PEDALWING_SOURCE_DIR) + "/content/text");
  if (!loaded.ok || !texts.SetSelectedLocale("en")) {
    state.SkipWithError("the string tables did not load");
    return;
  }
  if (const char* file = std::getenv("PEDALWING_SHED_SCREENSHOT")) {
    const std::unique_ptr<engine::Window> window = bench_support::FrameBench::OpenWindow(state);
    std::string error;
    if (window && !Screenshot(content.registry, file, error)) state.SkipWithError(error.c_str());
    for (auto _ : state) {
    }
    engine::QualitySettings::Reset();
    return;
  }
  const auto rides = bench_support::FrameBench::Replays<Ride>(
      state, REPLAYS, WHOLE_COURSE,
      [&](int limit, Ride& ride, std::string& error) { return RideOnce(content.registry, limit, ride, error); });
  engine::QualitySettings::Reset();
  if (rides.empty()) return;
  bench_support::FrameBench::SetCounters(state, bench_support::FrameBench::CheapestFrames(rides), rides.front());
  state.counters["additional_lights"] = rides.front().additionalLights;
  state.counters["lights_per_object"] = rides.front().lightsPerObject;
}

BENCHMARK(BM_ShedFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
