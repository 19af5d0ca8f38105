#include "apps/pedalwing/flight/GameFlow.h"

#include <fmt/format.h>

#include "apps/pedalwing/flight/FlightPilot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/core/Time.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Bicycle.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/flow/GameScenes.h"
#include "game/flow/GameManager.h"
#include "game/flow/StartupFlow.h"
#include "game/flow/Supervec.h"

namespace pedalwing {

using engine::Color;

void GameFlow::ApplyFlightPalette() {
  engine::RenderSettings& settings = engine::RenderSettings::Active();
  settings = engine::RenderSettings();
  settings.ambientSkyColor = Color(0.42f, 0.42f, 0.58f, 1.0f);
  settings.ambientGroundColor = Color(0.22f, 0.17f, 0.17f, 1.0f);
  settings.sky.zenithColor = Color(0.13f, 0.15f, 0.36f, 1.0f);
  settings.sky.horizonColor = Color(0.93f, 0.56f, 0.38f, 1.0f);
  settings.sky.groundColor = Color(0.30f, 0.22f, 0.26f, 1.0f);
  settings.sky.discSize = 4.5f;
  settings.sky.discColor = Color(1.0f, 0.86f, 0.62f, 1.0f);
  settings.sky.discGlow = 0.6f;
  settings.sky.starDensity = 0.012f;
  settings.sky.starBrightness = 0.5f;
  settings.fog.enabled = true;
  settings.fog.color = Color(0.70f, 0.50f, 0.46f, 1.0f);
  settings.fog.density = 0.004f;
  settings.fog.startDistance = 60.0f;
  settings.fog.maxOpacity = 0.85f;
  settings.shadows.distance = 45.0f;
}

game::Bicycle* GameFlow::OpenFlight(engine::Engine& engine, const engine::AssetRegistry& registry, bool autopilot) {
  GameFlowOptions options;
  options.firstScene = game::GameManager::GAMEPLAY_SCENE_NAME;
  options.autopilot = autopilot;
  if (!Start(engine, registry, options)) return nullptr;
  // The start-up scene's first frame asks for the flight, which loads at that frame's end; two more frames
  // start the bicycle and lay the ground under it.
  constexpr int FRAMES_TO_SETTLE = 2;
  for (int frame = 0; frame < MAX_FRAMES_TO_OPEN_FLIGHT && !game::Bicycle::Instance(); ++frame)
    game::FlightSceneBuilder::RunFrame(engine, engine::Time::FIXED_DELTA_TIME);
  game::Bicycle* bike = game::Bicycle::Instance();
  if (!bike) {
    engine::Log::Error("GameFlow: the flight scene did not load");
    return nullptr;
  }
  game::FlightSceneBuilder::RunFrames(engine, FRAMES_TO_SETTLE, engine::Time::FIXED_DELTA_TIME);
  return bike;
}

std::string GameFlow::FirstScene(const std::string& asked, bool autopilot, const std::string& stageScene) {
  if (!asked.empty()) return asked;
  if (!stageScene.empty()) return stageScene;
  return autopilot ? game::GameManager::GAMEPLAY_SCENE_NAME : game::GameManager::MAIN_MENU_SCENE_NAME;
}

bool GameFlow::Start(engine::Engine& engine, const engine::AssetRegistry& registry, const GameFlowOptions& options) {
  if (!game::GameScenes::Register(engine, registry)) return false;
  game::StartupFlow::FirstSceneOverride() = options.firstScene;

  const bool autopilot = options.autopilot;
  engine.Scenes().onSceneLoaded.Subscribe([autopilot](engine::Scene& scene) {
    if (scene.Name() != game::GameManager::GAMEPLAY_SCENE_NAME) {
      engine::RenderSettings::Reset();
      return;
    }
    ApplyFlightPalette();
    if (!autopilot) return;
    auto* benchmark = scene.FindObjectOfType<game::AI_FlightBenchmark>(true);
    if (!benchmark) {
      engine::Log::Error("GameFlow: the flight scene has no AI_FlightBenchmark for the autopilot");
      return;
    }
    scene.CreateObject("Autopilot").AddComponent<FlightPilot>().benchmark = benchmark;
  });
  engine::Log::Message("GameFlow: loading the start-up scene");
  if (!engine.Scenes().LoadScene(game::Supervec::STARTUP_SCENE_BUILD_INDEX)) return false;
  engine.Scenes().ProcessPendingLoad();
  return true;
}

}  // namespace pedalwing
