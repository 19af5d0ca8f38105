#pragma once

namespace engine {
class AssetRegistry;
class Engine;
class Scene;
}  // namespace engine

namespace game {
class Bicycle;
}

namespace pedalwing {

// The flight scene as the app plays it: the simulation FlightSceneBuilder puts together (world, bicycle,
// follow camera with its fades), lit by a low evening sun under a dusk sky with haze down the valley, with the
// desktop restart and, when asked, the autopilot riding.
class FlightScene {
 public:
  // The autopilot that flies for --autopilot.
  static constexpr const char* FLIGHT_BENCHMARK_PREFAB = "prefabs/bicycle/FlightBenchmark";
  // The dusk palette: ambient light, sky, fog and shadow reach.
  static constexpr const char* PALETTE = "data/environment/Flight";

  // Null (with the reason logged) when the content lacks something the scene needs. The store must be open.
  static game::Bicycle* Build(engine::Engine& engine, const engine::AssetRegistry& registry, bool autopilot);
  // The scene-wide ambient light, sky and fog of the dusk palette, from the scene's SceneEnvironment; false
  // (logged) when the content lacks the palette.
  static bool ApplyPalette(engine::Scene& scene, const engine::AssetRegistry& registry);
};

}  // namespace pedalwing
