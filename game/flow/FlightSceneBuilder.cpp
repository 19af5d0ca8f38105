/*
 * Puts a playable flight together along two paths: Build instantiates the flight prefab into the
 * active scene and runs its first frames, while RegisterGameplayScene leaves the engine a loader
 * that fills the scene from its file. Both first make sure that the engine systems and a
 * DataManager exist, then create the objects, then call Connect to link the rider and the camera.
 * WakeWorld completes a Build whose world was left asleep, and RunFrame steps the engine for
 * callers that drive the frames themselves.
 */
#include "game/flow/FlightSceneBuilder.h"

#include <fmt/format.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/SceneAsset.h"
#include "engine/render/Camera.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/camera/BicycleCamera.h"
#include "game/camera/CameraDriver.h"
#include "game/camera/FollowCamera.h"
#include "game/progress/DataManager.h"
#include "game/progress/SO_ComponentUnlockingData.h"
#include "game/replay/AttemptReplayKeeper.h"
#include "game/rider/BicycleRider.h"
#include "game/rider/CrashDamageManager.h"
#include "game/world/ChunkManager.h"
#include "game/world/SO_EnvironmentPrefabs.h"
#include "game/world/SO_LevelData.h"

namespace game {
namespace {

// Finds an asset, or logs its path and sets missing. The flag is not cleared on success, so one
// flag can gather several lookups and the log names each absent asset before the caller gives up.
template <class T>
T* Require(const engine::AssetRegistry& registry, const char* path, bool& missing) {
  T* asset = registry.Find<T>(path);
  if (!asset) {
    engine::Log::Error(fmt::format("FlightSceneBuilder: no asset \"{}\"", path));
    missing = true;
  }
  return asset;
}

}  // namespace

Bicycle* FlightSceneBuilder::Build(engine::Engine& engine, const engine::AssetRegistry& registry) {
  return Build(engine, registry, Options());
}

Bicycle* FlightSceneBuilder::Build(engine::Engine& engine, const engine::AssetRegistry& registry,
                                   const Options& options) {
  bool missing = false;
  const auto* flightPrefab = Require<engine::Prefab>(registry, FLIGHT_PREFAB, missing);
  // The data assets are looked up here only as a check, and their results are dropped:
  // EnsureSystemsAndData finds them again and stores them without testing for null.
  Require<SO_LevelData>(registry, LEVEL_DATA, missing);
  Require<SO_EnvironmentPrefabs>(registry, ENVIRONMENT_PREFABS, missing);
  Require<SO_BicycleConfiguration>(registry, BICYCLE_CONFIGURATION, missing);
  Require<SO_BicycleComponentsCatalog>(registry, COMPONENTS_CATALOG, missing);
  Require<SO_ComponentUnlockingData>(registry, COMPONENT_UNLOCKING_DATA, missing);
  if (missing) return nullptr;
  // Comes before the flight is created, so that its objects wake with the systems and the data
  // already in place.
  EnsureSystemsAndData(engine, registry);
  // The prefab's root is authored inactive, so a flight without its world never wakes the world's managers.
  engine::SceneObject* flight = engine::Instantiate(*flightPrefab);
  if (!flight) return nullptr;
  // The root is still inactive here, so the world can be removed or switched off before anything
  // in it wakes. That is why this has to happen before the root is activated.
  if (engine::Transform* world = flight->GetTransform().Find(WORLD_NAME)) {
    if (!options.world) engine.DestroyImmediate(world->GetSceneObject());
    else if (!options.worldAwake) world->GetSceneObject().SetActive(false);
  }
  flight->SetActive(true);
  Bicycle* bicycle = Connect(engine.Scenes().ActiveScene());
  if (!bicycle) return nullptr;
  // The first frame starts the bicycle, whose reset orders the ground; the second lays it down.
  RunFrames(engine, 2, engine::Time::FIXED_DELTA_TIME);
  return bicycle;
}

void FlightSceneBuilder::WakeWorld(Bicycle& bicycle) {
  // The world is a child of the flight's root, not of the bicycle, so the search starts from the
  // root. A flight built without a world, or with one already active, is left as it is.
  engine::Transform* world = bicycle.GetTransform().Root().Find(WORLD_NAME);
  if (!world || world->GetSceneObject().ActiveSelf()) return;
  world->GetSceneObject().SetActive(true);
  // The bicycle's start asked for this, but there was no chunk manager awake to ask.
  if (ChunkManager* chunks = ChunkManager::Instance()) chunks->Follow(&bicycle.GetSceneObject());
}

void FlightSceneBuilder::RegisterGameplayScene(engine::Engine& engine, const engine::AssetRegistry& registry) {
  const engine::SceneAsset* asset = registry.Find<engine::SceneAsset>(GAMEPLAY_SCENE);
  if (!asset) {
    engine::Log::Error(fmt::format("FlightSceneBuilder: no scene \"{}\"", GAMEPLAY_SCENE));
    return;
  }
  const engine::Ref<const engine::SceneAsset> scene(asset);
  // The loader runs later, when the scene is loaded. It holds the engine and the registry by
  // reference, so both must outlive the registration; the scene asset is held through a Ref, which
  // lets the loader notice that it has been unloaded.
  engine.Scenes().Register(asset->SceneName(), asset->BuildIndex(), [&engine, &registry, scene](engine::Scene& target) {
    const engine::SceneAsset* content = scene.Get();
    if (!content) {
      engine::Log::Error("The flight scene was unloaded with its content; it loads empty");
      return;
    }
    // Repeated loads add no second set: systems and a DataManager that already exist are kept.
    EnsureSystemsAndData(engine, registry);
    content->Instantiate(target);
    Connect(target);
    AttemptReplayKeeper::AddTo(target);
  });
}

Bicycle* FlightSceneBuilder::Connect(engine::Scene& scene) {
  Bicycle* bicycle = scene.FindObjectOfType<Bicycle>();
  if (!bicycle) {
    engine::Log::Error(fmt::format("FlightSceneBuilder: \"{}\" holds no Bicycle", FLIGHT_PREFAB));
    return nullptr;
  }
  // The rider gets up into a container beside the bicycle, off the tumbling frame; it lies deep inside the
  // bicycle's template, so the reference is made here rather than written as an override path.
  if (BicycleRider* rider = bicycle->Rider(); rider && !rider->getUpContainer) {
    // A container that is already set is kept. Otherwise the child of the flight's root is used,
    // or a new object of that name when there is none, so the rider ends up with a container
    // either way.
    engine::Transform* container = bicycle->GetTransform().Root().Find(GET_UP_CONTAINER_NAME);
    rider->getUpContainer = container ? &container->GetSceneObject() : &scene.CreateObject(GET_UP_CONTAINER_NAME);
  }
  BicycleCamera* rig = bicycle->bicycleCamera.Get();
  FollowCamera* follow = rig ? rig->GetSceneObject().GetComponent<FollowCamera>() : nullptr;
  CameraDriver* driver = rig ? rig->cameraDriver.Get() : nullptr;
  if (!follow || !driver) {
    engine::Log::Error(fmt::format(
        "FlightSceneBuilder: the bicycle's camera rig needs a FollowCamera and a CameraDriver (\"{}\", \"{}\")",
        BICYCLE_CAMERA_PREFAB, MAIN_CAMERA_PREFAB));
    return nullptr;
  }
  // The rig is placed first and the driver applied second; in the other order the camera would
  // take the pose the rig had before the snap.
  follow->SnapToTarget();
  driver->Apply();
  return bicycle;
}

void FlightSceneBuilder::EnsureSystems(engine::Engine& engine) {
  // The lookups make repeated calls harmless, which matters because both scene registration and
  // each build or load of the flight come through here.
  if (!engine.GetSystem<engine::PhysicsSystem>()) engine.AddSystem<engine::PhysicsSystem>();
  if (!engine.GetSystem<engine::AnimationSystem>()) engine.AddSystem<engine::AnimationSystem>();
}

void FlightSceneBuilder::EnsureSystemsAndData(engine::Engine& engine, const engine::AssetRegistry& registry) {
  EnsureSystems(engine);
  if (DataManager::Instance()) return;
  // Runs with no start-up scene (tests, the simulator) keep the authored data here, as that scene would.
  engine::SceneObject& object = engine.Scenes().ActiveScene().CreateObject("DataManager", nullptr, false);
  auto& data = object.AddComponent<DataManager>();
  data.LevelData = registry.Find<SO_LevelData>(LEVEL_DATA);
  data.EnvironmentPrefabs = registry.Find<SO_EnvironmentPrefabs>(ENVIRONMENT_PREFABS);
  data.BicycleConfiguration = registry.Find<SO_BicycleConfiguration>(BICYCLE_CONFIGURATION);
  data.ComponentsCatalog = registry.Find<SO_BicycleComponentsCatalog>(COMPONENTS_CATALOG);
  data.ComponentUnlockingData = registry.Find<SO_ComponentUnlockingData>(COMPONENT_UNLOCKING_DATA);
  // Activated last, so that DataManager wakes with its references already filled in.
  object.SetActive(true);
}

void FlightSceneBuilder::RunFrame(engine::Engine& engine, float seconds) {
  engine.Tasks().WaitIdle();
  engine.RunFrame(seconds);
}

void FlightSceneBuilder::RunFrames(engine::Engine& engine, int count, float seconds) {
  // A count of zero or less runs no frame.
  for (int i = 0; i < count; ++i) RunFrame(engine, seconds);
}

}  // namespace game
