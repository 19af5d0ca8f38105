#pragma once
#include <array>

#include "engine/core/MathTypes.h"
#include "engine/render/BoundingBox.h"

namespace engine {

// The six planes of a view volume, from a view-projection matrix (clip depth −1..1), normals pointing inwards.
class Frustum {
 public:
  explicit Frustum(const Matrix4& viewProjection);

  // False only when the box lies wholly outside one plane: boxes near corners may pass (cheap and never
  // drops something visible).
  bool Intersects(const BoundingBox& box) const;
  bool Contains(const Vector3& point) const;

 private:
  std::array<Vector4, 6> planes;
};

}  // namespace engine
