#pragma once
#include <string>

namespace engine {
class AssetRegistry;
class Engine;
class Scene;
}  // namespace engine

namespace game {

class Bicycle;

// Assembles the flight: the one place that knows what the "Gameplay" scene's content needs besides what its
// files say. The flight itself (the world, the bicycle with its rider, the main camera with its fades and the
// follow-camera rig that drives it) is the prefab FLIGHT_PREFAB; the scene file adds the sun, the screens and
// the scene guard around it. Tests, benchmarks and the simulator build the flight alone (no screens) and ride
// attempts on it by writing the bicycle's controls between frames.
class FlightSceneBuilder {
 public:
  static constexpr const char* FLIGHT_PREFAB = "prefabs/flow/Flight";
  static constexpr const char* GAMEPLAY_SCENE = "scenes/Gameplay";
  // Children of the flight prefab's root.
  static constexpr const char* WORLD_NAME = "World";
  static constexpr const char* GET_UP_CONTAINER_NAME = "RiderGetUpContainer";
  static constexpr const char* LEVEL_DATA = "data/world/LevelData";
  static constexpr const char* ENVIRONMENT_PREFABS = "data/world/EnvironmentPrefabs";
  static constexpr const char* BICYCLE_CONFIGURATION = "data/bicycle/GameplayConfiguration";
  static constexpr const char* COMPONENTS_CATALOG = "data/bicycle/ComponentsCatalog";
  static constexpr const char* COMPONENT_UNLOCKING_DATA = "data/progress/ComponentUnlockingData";
  static constexpr const char* CAMERA_NAME = "Main Camera";
  // The main camera (camera, driver, fades) and the follow-camera rig that drives it, as the flight uses them.
  static constexpr const char* MAIN_CAMERA_PREFAB = "prefabs/camera/MainCamera";
  static constexpr const char* BICYCLE_CAMERA_PREFAB = "prefabs/camera/BicycleCamera";

  struct Options {
    // Without the world the bicycle starts at the origin of the riding plane, on whatever ground the caller
    // built.
    bool world = true;
    // False: the world is built but left inactive until WakeWorld, so the bicycle's first reset lays no
    // ground. For callers that reset the bicycle for an attempt of their own right away (the simulator): the
    // first landscape would be thrown away unseen.
    bool worldAwake = true;
  };

  // The flight alone in the active scene (with the physics and animation systems, and a DataManager unless
  // one already runs), its bicycle started (reset onto the slope, the ground generated under it unless the
  // world sleeps) by two frames; null with an error logged when content is missing. The persistent store
  // must be open.
  static Bicycle* Build(engine::Engine& engine, const engine::AssetRegistry& registry);
  static Bicycle* Build(engine::Engine& engine, const engine::AssetRegistry& registry, const Options& options);

  // Activates a world built asleep, with the scenery following the bicycle as its start would have made it;
  // the next reset of the bicycle lays the ground.
  static void WakeWorld(Bicycle& bicycle);

  // Registers the "Gameplay" scene with the engine's scene manager: its file's objects, then Connect.
  static void RegisterGameplayScene(engine::Engine& engine, const engine::AssetRegistry& registry);
  // What no content file can say once the flight's objects exist in a scene: the rider's get-up container
  // and the camera placed on the bicycle. Null when the scene holds no bicycle.
  static Bicycle* Connect(engine::Scene& scene);

  // One frame of a headless ride: the terrain chunks generated during the last frame are applied first, so
  // that a ride does not depend on how fast the workers are.
  static void RunFrame(engine::Engine& engine, float seconds);
  static void RunFrames(engine::Engine& engine, int count, float seconds);
  // The engine systems the game's scenes need (physics, animation), added once.
  static void EnsureSystems(engine::Engine& engine);

 private:
  static void EnsureSystemsAndData(engine::Engine& engine, const engine::AssetRegistry& registry);
};

}  // namespace game
