#pragma once

namespace engine {
class AssetRegistry;
class SceneObject;
}  // namespace engine

namespace game {

class Bicycle;

// Puts the flight scene's interface over a built flight scene: the gameplay screen (whose object the bicycle
// hides for the ending), the benchmark overlay on the scene's flight benchmark (made, switched off, when the
// scene has none), the game-services screens, and the tutorial, which draws over the in-flight controls it
// points at and hides with them when an attempt ends.
class GameplayScreens {
 public:
  static constexpr const char* CANVAS_PREFAB = "prefabs/ui/GameplayCanvas";
  static constexpr const char* BENCHMARK_CANVAS_PREFAB = "prefabs/ui/BenchmarkCanvas";
  static constexpr const char* SERVICES_SCREEN_PREFAB = "prefabs/ui/GameServicesScreen";
  static constexpr const char* FLIGHT_BENCHMARK_PREFAB = "prefabs/bicycle/FlightBenchmark";

  // The gameplay screen's object; null with an error logged when the content lacks one of the screens.
  static engine::SceneObject* Build(const engine::AssetRegistry& registry, Bicycle& bike);
};

}  // namespace game
