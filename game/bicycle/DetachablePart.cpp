/*
 * Switches a part between riding on the bicycle and falling free; Awake must run first, because
 * Attach and Detach both work on the pose, body and colliders it caches.
 */
#include "game/bicycle/DetachablePart.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/bicycle/Bicycle.h"

namespace game {

void DetachablePart::Awake() {
  startingPosition = GetTransform().LocalPosition();
  startingRotation = GetTransform().LocalRotation();
  colliders = GetSceneObject().GetComponents<engine::Collider>();
  body = GetSceneObject().GetComponent<engine::RigidBody>();
}

void DetachablePart::SetCollidersEnabled(bool enabled) {
  for (engine::Collider* collider : colliders) collider->SetEnabled(enabled);
}

void DetachablePart::Attach() {
  if (body) body->SetIsKinematic(true);
  SetCollidersEnabled(false);
  GetTransform().SetLocalPosition(startingPosition);
  GetTransform().SetLocalRotation(startingRotation);
}

void DetachablePart::Detach() {
  if (body) {
    body->SetIsKinematic(false);
    const Bicycle* bike = Bike();
    // The front of the history predates the impact; with no history yet the body is released
    // without a velocity being set.
    if (bike && !bike->velocityHistory.empty()) body->SetVelocity(bike->velocityHistory.front());
  }
  SetCollidersEnabled(true);
}

}  // namespace game
