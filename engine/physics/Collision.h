#pragma once
#include <span>

#include "engine/core/MathTypes.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

// One point where two colliders touch, as seen by the side that receives the event.
struct ContactPoint {
  Vector3 point{0.0f};
  // Points away from the other collider, into this one.
  Vector3 normal{0.0f};
  // Negative while the colliders overlap.
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// A contact between two colliders during one physics step, handed to OnCollisionEnter/Stay/Exit of the
// behaviours on the receiving collider's object and on its rigid body's object. Disabled behaviours hear it
// too, as game engines do, so that a contact can enable one; inactive or destroyed objects do not. It lives
// only for the call: keep values, not the struct.
struct Collision {
  // The other side.
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // null when the other collider is static
  SceneObject* sceneObject = nullptr;
  // The receiving side.
  Collider* thisCollider = nullptr;
  RigidBody* thisRigidbody = nullptr;
  // The total impulse the contact applied to the receiving side during the step (N·s); zero on exit.
  Vector3 impulse{0.0f};
  // The other side's velocity minus the receiving side's, both taken before the step, so an impact reads at
  // full speed although the step itself stopped the bodies.
  Vector3 relativeVelocity{0.0f};
  // Empty on exit.
  std::span<const ContactPoint> contacts;
};

}  // namespace engine
