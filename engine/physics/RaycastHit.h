#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

class Collider;
class RigidBody;

// What a ray cast met.
struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;  // null for a static collider
};

// Whether queries report trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

}  // namespace engine
