#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths, local space) around `center`.
class BoxCollider : public Collider {
 public:
  Vector3 size{1.0f};

  // Authored fields (PhysicsTypes.cpp).
  static void Reflect(TypeBuilder<BoxCollider>& type);

  const Vector3& Size() const { return size; }
  void SetSize(const Vector3& value);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;
};

}  // namespace engine
