#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/render/MaterialAsset.h"
#include "game/bicycle/SO_BicycleComponentsCatalog.h"
#include "game/core/Singleton.h"

namespace game {

class SO_BicycleComponent;
class SO_BicycleConfiguration;

// The build bench's side of the shed: the unlocked components of each kind, listed once before the first
// frame (unlocks happen in flight, and the shed is loaded again afterwards), and the sketched bicycle on the
// bench, whose component models are rebuilt from the gameplay configuration on every change.
class BuildManager : public Singleton<BuildManager> {
 public:
  using ComponentList = SO_BicycleComponentsCatalog::ComponentList;

  // The layer of the sketched bicycle: only the bench's picture camera draws it.
  static constexpr int SKETCH_LAYER = 13;
  static constexpr const char* SKETCH_LAYER_NAME = "BenchSketch";

  engine::Ref<engine::MaterialAsset> sketchMaterial;
  // Each wrapper receives one model of the fitted component of its kind, with the wrapper's layer and scale.
  std::vector<engine::Ref<engine::SceneObject>> propellerWrappers;
  std::vector<engine::Ref<engine::SceneObject>> chainWheelWrappers;
  std::vector<engine::Ref<engine::SceneObject>> leftWingsWrappers;
  std::vector<engine::Ref<engine::SceneObject>> rightWingsWrappers;

  static void Reflect(engine::TypeBuilder<BuildManager>& type);
  std::string TypeName() const override { return "BuildManager"; }

  void Awake() override;
  void Start() override;

  // The unlocked components of each kind, in catalog order.
  const ComponentList& AvailableChainWheels() const { return availableChainWheels; }
  const ComponentList& AvailablePropellers() const { return availablePropellers; }
  const ComponentList& AvailableWings() const { return availableWings; }
  // True once the lists are built.
  bool IsInitialize() const { return isInitialize; }
  const std::vector<engine::Ref<engine::SceneObject>>& ModelInstances() const { return modelInstances; }

  // The DataManager's gameplay configuration and catalog; null without a DataManager.
  static SO_BicycleConfiguration* Configuration();
  static SO_BicycleComponentsCatalog* Catalog();

  void InitializeAvailableBicycleComponents();
  // Replaces the sketched component models with those of the configuration's fitted components.
  void RefreshConfigurationVisuals();

  // Inactive descendants included.
  static void SetLayerRecursively(engine::SceneObject& object, int layerNumber);

 private:
  // A sketched copy of the component's model in the wrapper; null when the component has no model.
  engine::SceneObject* SpawnComponentModel(engine::SceneObject& wrapper, const SO_BicycleComponent& component);
  void SpawnInEach(const std::vector<engine::Ref<engine::SceneObject>>& wrappers, const SO_BicycleComponent* component,
                   bool mirrored);

  ComponentList availableChainWheels;
  ComponentList availablePropellers;
  ComponentList availableWings;
  bool isInitialize = false;
  std::vector<engine::Ref<engine::SceneObject>> modelInstances;
};

}  // namespace game
