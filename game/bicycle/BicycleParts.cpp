/*
 * Holds the references to the bicycle's pieces and changes them as a group. The loose parts are
 * gathered once in Awake, and SetDetachablePartsConnected then walks that list. The three Spawn
 * methods share SpawnComponentModel, which replaces the model in one slot. They do not refresh the
 * cached propeller and ailerons, so FindPropeller and FindAilerons have to run after a swap.
 */
#include "game/bicycle/BicycleParts.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/GameplayAudioManager.h"
#include "game/bicycle/Aileron.h"
#include "game/bicycle/ChainWheel.h"
#include "game/bicycle/DetachablePart.h"
#include "game/bicycle/Propeller.h"
#include "game/bicycle/SO_BicycleComponent.h"
#include "game/bicycle/Wheel.h"

namespace game {

void BicycleParts::Reflect(engine::TypeBuilder<BicycleParts>& type) {
  using P = BicycleParts;
  type.Field("defaultCollider", &P::defaultCollider)
      .Field("crashedCollider", &P::crashedCollider)
      .Field("modelWrapper", &P::modelWrapper)
      .Field("wireObjects", &P::wireObjects)
      .Field("frontWheel", &P::frontWheel)
      .Field("rearWheel", &P::rearWheel)
      .Field("rudder", &P::rudder)
      .Field("chainWheel", &P::chainWheel)
      .Field("propellerCW", &P::propellerCW)
      .Field("leftWingCW", &P::leftWingCW)
      .Field("rightWingCW", &P::rightWingCW)
      .Field("pedalsCW", &P::pedalsCW);
}

void BicycleParts::Awake() {
  for (DetachablePart* part : GetSceneObject().GetComponentsInChildren<DetachablePart>())
    detachableParts.emplace_back(part);
}

// Sets the flag before touching the parts, so a part that reads it while attaching or detaching
// sees the new state. The old value is not compared: a call with false detaches again and asks for
// the crash sound, which is why CrashTriggerCollider tests DetachablePartsConnected first.
void BicycleParts::SetDetachablePartsConnected(bool value) {
  detachablePartsConnected = value;
  for (const engine::Ref<DetachablePart>& part : detachableParts) {
    if (DetachablePart* live = part.Get()) {
      if (value) {
        live->Attach();
      } else {
        live->Detach();
      }
    }
  }
  for (const engine::Ref<engine::SceneObject>& wire : wireObjects)
    if (engine::SceneObject* live = wire.Get()) live->SetActive(false);
  if (!value)
    if (GameplayAudioManager* audio = GameplayAudioManager::Instance()) audio->PlayCrashSound();
}

void BicycleParts::FindPropeller() {
  engine::SceneObject* wrapper = propellerCW.Get();
  propeller = wrapper ? wrapper->GetComponentInChildren<Propeller>(true) : nullptr;
}

void BicycleParts::FindAilerons() {
  // Without this, a repeat after a wing swap would keep entries for the old wings.
  ailerons.clear();
  for (Aileron* aileron : GetSceneObject().GetComponentsInChildren<Aileron>(true)) ailerons.emplace_back(aileron);
}

engine::SceneObject* BicycleParts::SpawnComponentModel(engine::Ref<engine::SceneObject>& slot,
                                                       engine::SceneObject* wrapper,
                                                       const SO_BicycleComponent& component) {
  if (engine::SceneObject* old = slot.Get()) {
    // Gone at once, so the lookups that follow a swap see only the new model.
    if (engine::Engine* running = engine::Engine::Current()) running->DestroyImmediate(*old);
  }
  // The slot is emptied before the template check, so a component without a template leaves it
  // empty instead of keeping the old model.
  slot.Reset();
  const engine::Prefab* prefab = component.prefab.Get();
  if (!prefab || !wrapper) return nullptr;
  engine::SceneObject* model = engine::Instantiate(*prefab);
  if (!model) return nullptr;
  engine::Transform& transform = model->GetTransform();
  transform.SetParent(&wrapper->GetTransform(), true);
  transform.SetLocalPosition(engine::Vector3(0.0f));
  transform.SetLocalEulerAngles(engine::Vector3(0.0f, MODEL_EULER_Y, MODEL_EULER_Z));
  // Position and rotation are overwritten above, but the scale builds on the local scale the model
  // has after parenting: 0.5 under a wrapper of 2 becomes 1.
  transform.SetLocalScale(transform.LocalScale() * wrapper->GetTransform().LocalScale());
  slot = model;
  return model;
}

void BicycleParts::SpawnPropellerComponent(const SO_BicycleComponent& component) {
  SpawnComponentModel(propellerModel, propellerCW.Get(), component);
}

void BicycleParts::SpawnChainWheelComponent(const SO_BicycleComponent& component) {
  SpawnComponentModel(chainWheelModel, pedalsCW.Get(), component);
}

void BicycleParts::SpawnWingsComponent(const SO_BicycleComponent& component) {
  engine::SceneObject* left = SpawnComponentModel(leftWingModel, leftWingCW.Get(), component);
  engine::SceneObject* right = SpawnComponentModel(rightWingModel, rightWingCW.Get(), component);
  // Mirrors along z, so a scale of (1, 1, 1) becomes (1, 1, -1). It has to follow the spawn, which
  // writes the scale, and as each swap makes a new copy, the flip does not cancel itself.
  if (right) {
    engine::Transform& transform = right->GetTransform();
    const engine::Vector3 scale = transform.LocalScale();
    transform.SetLocalScale(engine::Vector3(scale.x, scale.y, -scale.z));
  }
  // Both wings come from one template, so the side is set per copy; BicyclePhysics::Update uses it
  // to turn the ailerons opposite ways.
  if (left) {
    if (Aileron* aileron = left->GetComponentInChildren<Aileron>(true)) aileron->side = Enums::Side::Left;
  }
  if (right) {
    if (Aileron* aileron = right->GetComponentInChildren<Aileron>(true)) aileron->side = Enums::Side::Right;
  }
}

}  // namespace game
