#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// The convex hull of a point cloud in the object's local space (the vertices of a low-poly model), offset by
// `center`. Hulls are what moving bodies can carry; at least four points that span a volume are needed.
class MeshCollider : public Collider {
 public:
  std::vector<Vector3> points;

  // Authored fields (PhysicsTypes.cpp).
  static void Reflect(TypeBuilder<MeshCollider>& type);

  const std::vector<Vector3>& Points() const { return points; }
  void SetPoints(std::vector<Vector3> value);

 protected:
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;
};

}  // namespace engine
