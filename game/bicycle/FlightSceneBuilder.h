#pragma once
#include <string>

namespace engine {
class AssetRegistry;
class Engine;
}  // namespace engine

namespace game {

class Bicycle;

// The flight scene's simulation, built from loaded content into the active scene without the screens: the
// physics system, the persistent data (unless a DataManager already runs), the world, the bicycle, and the
// main camera with its fades, driven by the follow-camera rig (the terrain window follows the main camera).
// Tests, benchmarks and the simulator ride attempts on it by writing the bicycle's controls between frames.
class FlightSceneBuilder {
 public:
  static constexpr const char* BICYCLE_PREFAB = "prefabs/bicycle/Bicycle";
  static constexpr const char* WORLD_PREFAB = "prefabs/world/World";
  static constexpr const char* LEVEL_DATA = "data/world/LevelData";
  static constexpr const char* ENVIRONMENT_PREFABS = "data/world/EnvironmentPrefabs";
  static constexpr const char* BICYCLE_CONFIGURATION = "data/bicycle/GameplayConfiguration";
  static constexpr const char* COMPONENTS_CATALOG = "data/bicycle/ComponentsCatalog";
  static constexpr const char* COMPONENT_UNLOCKING_DATA = "data/progress/ComponentUnlockingData";
  static constexpr const char* CAMERA_NAME = "Main Camera";
  // The main camera (camera, driver, fades) and the follow-camera rig that drives it.
  static constexpr const char* MAIN_CAMERA_PREFAB = "prefabs/camera/MainCamera";
  static constexpr const char* BICYCLE_CAMERA_PREFAB = "prefabs/camera/BicycleCamera";

  struct Options {
    // Without the world the bicycle starts at the origin of the riding plane, on whatever ground the caller
    // built.
    bool world = true;
  };

  // The bicycle, started (reset onto the slope, with the ground generated under it) by two frames; null with an error logged when content is
  // missing. The persistent store must be open.
  static Bicycle* Build(engine::Engine& engine, const engine::AssetRegistry& registry);
  static Bicycle* Build(engine::Engine& engine, const engine::AssetRegistry& registry, const Options& options);

  // One frame of a headless ride: the terrain chunks generated during the last frame are applied first, so
  // that a ride does not depend on how fast the workers are.
  static void RunFrame(engine::Engine& engine, float seconds);
  static void RunFrames(engine::Engine& engine, int count, float seconds);

 private:
  static bool BuildCameras(const engine::AssetRegistry& registry, Bicycle& bicycle);
};

}  // namespace game
