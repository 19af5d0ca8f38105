/*
 * Creates the flight scene's screens from their prefabs and links them to the given bicycle. Build
 * goes in order, since the benchmark canvas needs the benchmark it is to show, and it stops with
 * null at the first piece that is missing. On success it returns the gameplay canvas's object.
 */
#include "game/ui/gameplay/GameplayScreens.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/bicycle/Bicycle.h"
#include "game/ui/common/GameServicesScreen.h"
#include "game/ui/gameplay/BenchmarkCanvas.h"
#include "game/ui/gameplay/GameplayCanvas.h"

namespace game {
namespace {

template <class T>
T* InstantiateWith(const engine::AssetRegistry& registry, const char* path, const char* typeName,
                   engine::SceneObject* parent = nullptr) {
  const engine::Prefab* prefab = registry.Find<engine::Prefab>(path);
  engine::SceneObject* object = prefab ? engine::Instantiate(*prefab, parent) : nullptr;
  T* component = object ? object->GetComponent<T>() : nullptr;
  // A missing prefab, a failed instantiation and an object without the component all end in this
  // one error and a null result.
  if (!component) engine::Log::Error(fmt::format("GameplayScreens: \"{}\" with its {} is missing", path, typeName));
  return component;
}

}  // namespace

engine::SceneObject* GameplayScreens::Build(const engine::AssetRegistry& registry, Bicycle& bike) {
  GameplayCanvas* canvas = InstantiateWith<GameplayCanvas>(registry, CANVAS_PREFAB, "GameplayCanvas");
  if (!canvas) return nullptr;
  bike.gameplayCanvas = &canvas->GetSceneObject();

  AI_FlightBenchmark* benchmark = bike.GetSceneObject().GetScene().FindObjectOfType<AI_FlightBenchmark>(true);
  // A benchmark already in the scene is used as it is, and its Bike is not changed; only a new one
  // is given this bicycle.
  if (!benchmark) {
    benchmark = InstantiateWith<AI_FlightBenchmark>(registry, FLIGHT_BENCHMARK_PREFAB, "AI_FlightBenchmark");
    if (!benchmark) return nullptr;
    benchmark->Bike = &bike;
  }
  BenchmarkCanvas* overlay = InstantiateWith<BenchmarkCanvas>(registry, BENCHMARK_CANVAS_PREFAB, "BenchmarkCanvas");
  if (!overlay) return nullptr;
  overlay->benchmark = benchmark;

  if (!InstantiateWith<GameServicesScreen>(registry, SERVICES_SCREEN_PREFAB, "GameServicesScreen")) return nullptr;

  return &canvas->GetSceneObject();
}

}  // namespace game
