#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

class Aileron;
class ChainWheel;
class DetachablePart;
class Propeller;
class SO_BicycleComponent;
class Wheel;

// Knows the bicycle's pieces: swaps the intact and crashed colliders (the bicycle does), connects and
// releases the loose parts, and places the fitted components' models into their wrappers.
class BicycleParts : public engine::Behaviour {
 public:
  // The placed model's local pose in its wrapper: the component models are authored with their own axes.
  static constexpr float MODEL_EULER_Y = -90.0f;
  static constexpr float MODEL_EULER_Z = -90.0f;

  engine::Ref<engine::SceneObject> defaultCollider;
  engine::Ref<engine::SceneObject> crashedCollider;
  engine::Ref<engine::SceneObject> modelWrapper;
  std::vector<engine::Ref<engine::SceneObject>> wireObjects;
  engine::Ref<Wheel> frontWheel;
  engine::Ref<Wheel> rearWheel;
  engine::Ref<engine::SceneObject> rudder;
  engine::Ref<ChainWheel> chainWheel;
  engine::Ref<engine::SceneObject> propellerCW;
  engine::Ref<engine::SceneObject> leftWingCW;
  engine::Ref<engine::SceneObject> rightWingCW;
  engine::Ref<engine::SceneObject> pedalsCW;

  static void Reflect(engine::TypeBuilder<BicycleParts>& type);
  std::string TypeName() const override { return "BicycleParts"; }

  void Awake() override;

  bool DetachablePartsConnected() const { return detachablePartsConnected; }
  // Attaches (true) or releases (false) every loose part; the wires go off either way (the reset turns them
  // on again afterwards).
  void SetDetachablePartsConnected(bool value);

  void FindPropeller();
  void FindAilerons();
  Propeller* GetPropeller() const { return propeller.Get(); }
  const std::vector<engine::Ref<Aileron>>& Ailerons() const { return ailerons; }
  const std::vector<engine::Ref<DetachablePart>>& DetachableParts() const { return detachableParts; }

  void SpawnPropellerComponent(const SO_BicycleComponent& component);
  // The same model twice, the right one mirrored, with their ailerons told their side.
  void SpawnWingsComponent(const SO_BicycleComponent& component);
  void SpawnChainWheelComponent(const SO_BicycleComponent& component);

  engine::SceneObject* PropellerModel() const { return propellerModel.Get(); }
  engine::SceneObject* LeftWingModel() const { return leftWingModel.Get(); }
  engine::SceneObject* RightWingModel() const { return rightWingModel.Get(); }
  engine::SceneObject* ChainWheelModel() const { return chainWheelModel.Get(); }

 private:
  // Replaces the model in slot with a copy of the component's template under wrapper; null when the
  // component has no template or there is no wrapper.
  engine::SceneObject* SpawnComponentModel(engine::Ref<engine::SceneObject>& slot, engine::SceneObject* wrapper,
                                           const SO_BicycleComponent& component);

  bool detachablePartsConnected = false;
  engine::Ref<Propeller> propeller;
  std::vector<engine::Ref<Aileron>> ailerons;
  std::vector<engine::Ref<DetachablePart>> detachableParts;
  engine::Ref<engine::SceneObject> propellerModel;
  engine::Ref<engine::SceneObject> leftWingModel;
  engine::Ref<engine::SceneObject> rightWingModel;
  engine::Ref<engine::SceneObject> chainWheelModel;
};

}  // namespace game
