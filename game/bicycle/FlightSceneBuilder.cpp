/*
 * Assembles a flight scene from registered assets. Build looks up all but the camera content
 * first, then makes the systems, the managers, the world, the bicycle and the cameras in that
 * order, and ends with two frames so that the caller gets a bicycle that has started. Failures are
 * logged and returned as null; one found after the first lookups leaves the objects created by
 * then in the scene. RunFrame does the stepping, both for Build and for callers afterwards.
 */
#include "game/bicycle/FlightSceneBuilder.h"

#include <fmt/format.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/Camera.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/camera/BicycleCamera.h"
#include "game/camera/CameraDriver.h"
#include "game/camera/FollowCamera.h"
#include "game/progress/DataManager.h"
#include "game/progress/SO_ComponentUnlockingData.h"
#include "game/rider/BicycleRider.h"
#include "game/rider/CrashDamageManager.h"
#include "game/world/SO_EnvironmentPrefabs.h"
#include "game/world/SO_LevelData.h"

namespace game {
namespace {

// Where the rider goes when it gets up after a crash: a root of its own, so it stays off the tumbling bicycle.
constexpr const char* GET_UP_CONTAINER_NAME = "RiderGetUpContainer";
constexpr const char* CRASH_DAMAGE_MANAGER_NAME = "CrashDamageManager";

// A miss is logged and sets missing, which is never cleared here. A caller can therefore run a
// series of lookups, get every absent path logged in one go, and test the flag once at the end.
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
  const auto* bicyclePrefab = Require<engine::Prefab>(registry, BICYCLE_PREFAB, missing);
  // With the world switched off its prefab is not looked up, so its absence is no failure, and the
  // null pointer skips the instantiation below.
  const auto* worldPrefab = options.world ? Require<engine::Prefab>(registry, WORLD_PREFAB, missing) : nullptr;
  auto* level = Require<SO_LevelData>(registry, LEVEL_DATA, missing);
  auto* environment = Require<SO_EnvironmentPrefabs>(registry, ENVIRONMENT_PREFABS, missing);
  auto* configuration = Require<SO_BicycleConfiguration>(registry, BICYCLE_CONFIGURATION, missing);
  auto* catalog = Require<SO_BicycleComponentsCatalog>(registry, COMPONENTS_CATALOG, missing);
  auto* unlocking = Require<SO_ComponentUnlockingData>(registry, COMPONENT_UNLOCKING_DATA, missing);
  // Nothing has been created up to here, so missing content leaves the engine and the scene as
  // they were.
  if (missing) return nullptr;

  // Systems are added only when absent, so Build also works on an engine that already has them.
  if (!engine.GetSystem<engine::PhysicsSystem>()) engine.AddSystem<engine::PhysicsSystem>();
  if (!engine.GetSystem<engine::AnimationSystem>()) engine.AddSystem<engine::AnimationSystem>();
  engine::Scene& scene = engine.Scenes().ActiveScene();
  // A DataManager that already runs keeps its own data; the assets found above are then not
  // assigned, though they must still exist.
  if (!DataManager::Instance()) {
    // Fields first, then the object woken, as a scene file sets it up.
    engine::SceneObject& object = scene.CreateObject("DataManager", nullptr, false);
    auto& data = object.AddComponent<DataManager>();
    data.LevelData = level;
    data.EnvironmentPrefabs = environment;
    data.BicycleConfiguration = configuration;
    data.ComponentsCatalog = catalog;
    data.ComponentUnlockingData = unlocking;
    object.SetActive(true);
  }
  if (!CrashDamageManager::Instance()) scene.CreateObject(CRASH_DAMAGE_MANAGER_NAME).AddComponent<CrashDamageManager>();
  if (worldPrefab) engine::Instantiate(*worldPrefab);
  engine::SceneObject* bicycleObject = engine::Instantiate(*bicyclePrefab);
  // A failed instantiation and a prefab without the component both end as null here and share one
  // error message.
  Bicycle* bicycle = bicycleObject ? bicycleObject->GetComponent<Bicycle>() : nullptr;
  if (!bicycle) {
    engine::Log::Error(fmt::format("FlightSceneBuilder: \"{}\" has no Bicycle", BICYCLE_PREFAB));
    return nullptr;
  }
  // A container that is already set is kept, and a bicycle without a rider gets none.
  if (BicycleRider* rider = bicycle->Rider(); rider && !rider->getUpContainer)
    rider->getUpContainer = &scene.CreateObject(GET_UP_CONTAINER_NAME);
  if (!BuildCameras(registry, *bicycle)) return nullptr;
  // The first frame starts the bicycle, whose reset orders the ground; the second lays it down.
  RunFrames(engine, 2, engine::Time::FIXED_DELTA_TIME);
  return bicycle;
}

bool FlightSceneBuilder::BuildCameras(const engine::AssetRegistry& registry, Bicycle& bicycle) {
  bool missing = false;
  const auto* mainCameraPrefab = Require<engine::Prefab>(registry, MAIN_CAMERA_PREFAB, missing);
  const auto* rigPrefab = Require<engine::Prefab>(registry, BICYCLE_CAMERA_PREFAB, missing);
  if (missing) return false;
  engine::SceneObject* camera = engine::Instantiate(*mainCameraPrefab);
  engine::SceneObject* rig = engine::Instantiate(*rigPrefab);
  CameraDriver* driver = camera ? camera->GetComponent<CameraDriver>() : nullptr;
  FollowCamera* follow = rig ? rig->GetComponent<FollowCamera>() : nullptr;
  BicycleCamera* bicycleCamera = rig ? rig->GetComponent<BicycleCamera>() : nullptr;
  if (!driver || !follow || !bicycleCamera) {
    engine::Log::Error(fmt::format("FlightSceneBuilder: \"{}\" needs a CameraDriver and \"{}\" a FollowCamera and a BicycleCamera",
                                   MAIN_CAMERA_PREFAB, BICYCLE_CAMERA_PREFAB));
    return false;
  }
  // The lookup of the three components has succeeded by now, so the references below are set all
  // together or not at all.
  camera->SetName(CAMERA_NAME);
  // References across the two templates and the bicycle, which no single content file can hold.
  follow->followTarget = &bicycle.GetSceneObject();
  bicycleCamera->cameraDriver = driver;
  bicycle.bicycleCamera = bicycleCamera;
  // The target has to be set before the rig snaps to it, and the rig has to be in place before the
  // driver applies it to the main camera.
  follow->SnapToTarget();
  driver->Apply();
  return true;
}

void FlightSceneBuilder::RunFrame(engine::Engine& engine, float seconds) {
  // The wait comes before the frame, so that work queued by the previous frame is finished when
  // this one runs.
  engine.Tasks().WaitIdle();
  engine.RunFrame(seconds);
}

void FlightSceneBuilder::RunFrames(engine::Engine& engine, int count, float seconds) {
  for (int i = 0; i < count; ++i) RunFrame(engine, seconds);
}

}  // namespace game
