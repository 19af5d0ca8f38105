/*
 * Adds a change of parent to the base part's attach and detach. Awake remembers the parent, Detach
 * moves the part under the rider's get-up container, and Attach brings it back.
 */
#include "game/rider/DetachableCharacterPart.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/rider/BicycleRider.h"

namespace game {

void DetachableCharacterPart::Reflect(engine::TypeBuilder<DetachableCharacterPart>& type) {
  type.Field("hat", &DetachableCharacterPart::hat, false);
}

void DetachableCharacterPart::Awake() {
  DetachablePart::Awake();
  // Has to be read before the first Detach replaces the parent.
  initialParent = GetSceneObject().Parent();
}

void DetachableCharacterPart::Attach() {
  engine::SceneObject* parent = initialParent.Get();
  // Back under the bone first: the base then sets the starting pose relative to it.
  if (parent && GetSceneObject().Parent() != parent) GetTransform().SetParent(&parent->GetTransform(), true);
  DetachablePart::Attach();
}

void DetachableCharacterPart::Detach(BicycleRider& rider) {
  DetachablePart::Detach();
  // With no container set, the part stays under its current parent.
  if (engine::SceneObject* container = rider.getUpContainer.Get())
    GetTransform().SetParent(&container->GetTransform(), true);
}

}  // namespace game
