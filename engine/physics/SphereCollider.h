#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; the radius scales with the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  // Authored fields (PhysicsTypes.cpp).
  static void Reflect(TypeBuilder<SphereCollider>& type);

  float Radius() const { return radius; }
  void SetRadius(float value);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;
};

}  // namespace engine
