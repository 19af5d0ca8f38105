#include "apps/pedalwing/flight/GameFlow.h"

#include <fmt/format.h>

#include "apps/pedalwing/flight/FlightPilot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/RenderSettings.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Bicycle.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameScenes.h"
#include "game/flow/StartupFlow.h"
#include "game/flow/Supervec.h"

namespace pedalwing {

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
  // A stage of the start-up scene plays the intro, as a plain run does.
  if (stageScene == game::StartupFlow::STARTUP_SCENE_NAME) return "";
  if (!stageScene.empty()) return stageScene;
  return autopilot ? game::GameManager::GAMEPLAY_SCENE_NAME : "";
}

bool GameFlow::Start(engine::Engine& engine, const engine::AssetRegistry& registry, const GameFlowOptions& options) {
  if (!game::GameScenes::Register(engine, registry)) return false;
  game::StartupFlow::FirstSceneOverride() = options.firstScene;

  const bool autopilot = options.autopilot;
  // Each scene brings its own sky, fog and light palette (its SceneEnvironment); none carries over.
  engine.Scenes().onSceneUnloading.Subscribe([](engine::Scene&) { engine::RenderSettings::Reset(); });
  engine.Scenes().onSceneLoaded.Subscribe([autopilot](engine::Scene& scene) {
    if (!autopilot || scene.Name() != game::GameManager::GAMEPLAY_SCENE_NAME) return;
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
