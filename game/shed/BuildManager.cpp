/*
 * Lists the unlocked components of each kind and rebuilds the sketched bicycle's models from the
 * gameplay configuration. Both the configuration and the catalog are looked up through DataManager
 * on each call, so a missing DataManager gives null rather than a stale pointer. Spawned models
 * are recorded in modelInstances, which the next refresh uses to remove them before spawning
 * replacements.
 */
#include "game/shed/BuildManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/progress/DataManager.h"
#include "game/shed/BecomeSketchy.h"

namespace game {
namespace {

// The catalog's entries up to the unlocked tier, in catalog order.
void CollectUnlocked(const BuildManager::ComponentList& catalog, int unlockedIndex, BuildManager::ComponentList& into) {
  // Clearing first lets the lists be rebuilt without duplicates.
  into.clear();
  for (const engine::Ref<SO_BicycleComponent>& component : catalog) {
    // The test uses the component's own index, not its position in the catalog: with indexes 0, 1,
    // 2 and an unlocked index of 1, the first two are kept. Null entries are dropped, so the lists
    // hold no empty references at this point.
    if (component && component->index <= unlockedIndex) into.push_back(component);
  }
}

}  // namespace

void BuildManager::Reflect(engine::TypeBuilder<BuildManager>& type) {
  using M = BuildManager;
  // The available lists and the initialized flag are registered under names that differ from their
  // members, so renaming a member does not change its registered name.
  type.Field("sketchMaterial", &M::sketchMaterial)
      .Field("propellerWrappers", &M::propellerWrappers)
      .Field("chainWheelWrappers", &M::chainWheelWrappers)
      .Field("leftWingsWrappers", &M::leftWingsWrappers)
      .Field("rightWingsWrappers", &M::rightWingsWrappers)
      .Field("AvailableChainWheels", &M::availableChainWheels)
      .Field("AvailablePropellers", &M::availablePropellers)
      .Field("AvailableWings", &M::availableWings)
      .Field("IsInitialize", &M::isInitialize, false)
      .Field("modelInstances", &M::modelInstances);
}

void BuildManager::Awake() { InitInstance(false); }

void BuildManager::Start() { InitializeAvailableBicycleComponents(); }

SO_BicycleConfiguration* BuildManager::Configuration() {
  const DataManager* data = DataManager::Instance();
  return data ? data->BicycleConfiguration.Get() : nullptr;
}

SO_BicycleComponentsCatalog* BuildManager::Catalog() {
  const DataManager* data = DataManager::Instance();
  return data ? data->ComponentsCatalog.Get() : nullptr;
}

void BuildManager::InitializeAvailableBicycleComponents() {
  const DataManager* data = DataManager::Instance();
  const SO_BicycleComponentsCatalog* catalog = Catalog();
  if (!data || !catalog) {
    // The bench screen waits for the lists, so it stays unset rather than offer nothing.
    engine::Log::Error("BuildManager cannot list the unlocked components without a DataManager and its catalog");
    // Returning here leaves the lists and the flag as they were.
    return;
  }
  CollectUnlocked(catalog->chainWheels, data->UnlockedChainIndex(), availableChainWheels);
  CollectUnlocked(catalog->propellers, data->UnlockedPropellerIndex(), availablePropellers);
  CollectUnlocked(catalog->wings, data->UnlockedWingsIndex(), availableWings);
  // Set last, so that whoever sees the flag finds all three lists filled.
  isInitialize = true;
}

void BuildManager::RefreshConfigurationVisuals() {
  engine::Engine* running = engine::Engine::Current();
  for (const engine::Ref<engine::SceneObject>& instance : modelInstances) {
    // Gone at once: the picture is drawn at the end of this frame, before deferred destruction.
    if (engine::SceneObject* live = instance.Get(); live && running) running->DestroyImmediate(*live);
  }
  // The list is emptied before the configuration is checked, so without a configuration the old
  // models are gone and nothing takes their place.
  modelInstances.clear();
  const SO_BicycleConfiguration* configuration = Configuration();
  if (!configuration) return;
  SpawnInEach(propellerWrappers, configuration->Propeller(), false);
  SpawnInEach(leftWingsWrappers, configuration->Wings(), false);
  // Both sides use the same wing component; the right side gets it mirrored.
  SpawnInEach(rightWingsWrappers, configuration->Wings(), true);
  SpawnInEach(chainWheelWrappers, configuration->ChainWheel(), false);
}

void BuildManager::SpawnInEach(const std::vector<engine::Ref<engine::SceneObject>>& wrappers,
                               const SO_BicycleComponent* component, bool mirrored) {
  // An unfitted kind leaves its wrappers empty.
  if (!component) return;
  for (const engine::Ref<engine::SceneObject>& wrapper : wrappers) {
    engine::SceneObject* live = wrapper.Get();
    if (!live) continue;
    engine::SceneObject* model = SpawnComponentModel(*live, *component);
    if (!model || !mirrored) continue;
    engine::Transform& transform = model->GetTransform();
    const engine::Vector3 scale = transform.LocalScale();
    // The flip comes after SpawnComponentModel has applied the wrapper's scale, so it negates the
    // final value: a local scale of (1, 1, 1) becomes (1, 1, -1).
    transform.SetLocalScale(engine::Vector3(scale.x, scale.y, -scale.z));
  }
}

engine::SceneObject* BuildManager::SpawnComponentModel(engine::SceneObject& wrapper,
                                                       const SO_BicycleComponent& component) {
  const engine::Prefab* prefab = component.prefab.Get();
  if (!prefab) return nullptr;
  engine::SceneObject* model = engine::Instantiate(*prefab, &wrapper);
  if (!model) return nullptr;
  engine::Transform& transform = model->GetTransform();
  transform.SetLocalPosition(engine::Vector3(0.0f));
  // The component models are authored with the axes the bicycle places them with.
  transform.SetLocalEulerAngles(engine::Vector3(0.0f, BicycleParts::MODEL_EULER_Y, BicycleParts::MODEL_EULER_Z));
  // The prefab's own scale is multiplied by the wrapper's instead of being replaced: 2 in a
  // wrapper of 0.5 gives a local scale of 1.
  transform.SetLocalScale(transform.LocalScale() * wrapper.GetTransform().LocalScale());
  // The whole hierarchy needs the wrapper's layer, because the picture camera selects what it
  // draws by layer and child meshes carry their own.
  SetLayerRecursively(*model, wrapper.Layer());
  model->AddComponent<BecomeSketchy>().sketchMaterial = sketchMaterial;
  // Without this entry the next refresh would not find the model, and old and new models would
  // pile up in the wrapper.
  modelInstances.emplace_back(model);
  return model;
}

void BuildManager::SetLayerRecursively(engine::SceneObject& object, int layerNumber) {
  object.SetLayer(layerNumber);
  for (const std::unique_ptr<engine::SceneObject>& child : object.Children()) SetLayerRecursively(*child, layerNumber);
}

}  // namespace game
