/*
 * Assembles the playable flight in the active scene and returns its bicycle, or null as soon as a
 * required piece is missing. The palette and sun come first, then the simulation, because the
 * autopilot and the flight screen both need the finished bicycle. Objects made before a failed
 * step stay in the scene, so a null result means the scene is incomplete.
 */
#include "apps/pedalwing/flight/FlightScene.h"

#include <fmt/format.h>

#include "apps/pedalwing/flight/FlightPilot.h"
#include "apps/pedalwing/flight/RestartInput.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/EnvironmentProfile.h"
#include "engine/render/Light.h"
#include "engine/render/SceneEnvironment.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/FlightSceneBuilder.h"
#include "game/ui/gameplay/GameplayScreens.h"

namespace pedalwing {

using engine::Color;
using engine::Vector3;

bool FlightScene::ApplyPalette(engine::Scene& scene, const engine::AssetRegistry& registry) {
  engine::EnvironmentProfile* palette = registry.Load<engine::EnvironmentProfile>(PALETTE);
  if (!palette) return false;
  engine::SceneEnvironment::AddTo(scene, *palette);
  return true;
}

game::Bicycle* FlightScene::Build(engine::Engine& engine, const engine::AssetRegistry& registry, bool autopilot) {
  engine::Scene& scene = engine.Scenes().ActiveScene();
  if (!ApplyPalette(scene, registry)) return nullptr;
  // The low sun: down the valley and beyond the riding line, in the picture's upper right, so long shadows
  // fall towards the camera and back up the slope.
  engine::SceneObject& sun = scene.CreateObject("Sunlight");
  // Normalised, this points about 16 degrees below the horizon (0.28 down against 0.96 across), so
  // on level ground a 1 m post casts a shadow of roughly 3.4 m.
  sun.GetTransform().SetForward(glm::normalize(Vector3(-0.62f, -0.28f, -0.73f)));
  auto& light = sun.AddComponent<engine::Light>();
  light.color = Color(1.0f, 0.80f, 0.60f, 1.0f);
  light.intensity = 1.1f;
  light.shadows = engine::LightShadows::Soft;
  light.shadowStrength = 0.8f;

  game::Bicycle* bike = game::FlightSceneBuilder::Build(engine, registry);
  if (!bike) return nullptr;
  engine::SceneObject& controls = scene.CreateObject("Desktop Controls");
  controls.AddComponent<RestartInput>();
  if (autopilot) {
    const auto* prefab = registry.Find<engine::Prefab>(FLIGHT_BENCHMARK_PREFAB);
    // A missing prefab and an instance without the component both end as a null benchmark, so the
    // one check below covers either case.
    engine::SceneObject* pilot = prefab ? engine::Instantiate(*prefab) : nullptr;
    auto* benchmark = pilot ? pilot->GetComponent<game::AI_FlightBenchmark>() : nullptr;
    if (!benchmark) {
      engine::Log::Error(fmt::format("FlightScene: \"{}\" with an AI_FlightBenchmark is missing", FLIGHT_BENCHMARK_PREFAB));
      return nullptr;
    }
    benchmark->Bike = bike;
    // The benchmark switches itself off when it starts; without this reference the pilot's Update
    // could not switch it back on.
    controls.AddComponent<FlightPilot>().benchmark = benchmark;
  }
  // The flight screen: on-screen controls for a mouse or a finger beside the keys, and the end screens.
  if (!game::GameplayScreens::Build(registry, *bike)) return nullptr;
  return bike;
}

}  // namespace pedalwing
