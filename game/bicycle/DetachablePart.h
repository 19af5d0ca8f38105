#pragma once
#include <vector>

#include "engine/core/MathTypes.h"
#include "game/bicycle/BicyclePart.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

namespace game {

// A part that comes off in a crash. While attached its own rigid body is kinematic and its colliders are
// off, so it rides along at its starting local pose; detached it flies on with the bicycle's velocity from
// before the impact. The rider's loose parts derive from it.
class DetachablePart : public BicyclePart {
 public:
  std::string TypeName() const override { return "DetachablePart"; }

  // The creation step: remembers the local pose and finds its body and colliders.
  void Awake() override;
  virtual void Attach();
  virtual void Detach();

  const engine::Vector3& StartingPosition() const { return startingPosition; }
  const engine::Quaternion& StartingRotation() const { return startingRotation; }
  const std::vector<engine::Collider*>& Colliders() const { return colliders; }
  engine::RigidBody* RigidBody() const { return body; }

 protected:
  void SetCollidersEnabled(bool enabled);

  engine::Vector3 startingPosition{0.0f};
  engine::Quaternion startingRotation{1.0f, 0.0f, 0.0f, 0.0f};

 private:
  std::vector<engine::Collider*> colliders;
  engine::RigidBody* body = nullptr;
};

}  // namespace game
