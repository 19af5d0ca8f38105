#pragma once
#include <limits>

#include "engine/core/MathTypes.h"

namespace engine {

// An axis-aligned box, min and max corners. An empty box (min > max) contains nothing and grows from the first
// point added.
struct BoundingBox {
  Vector3 min{std::numeric_limits<float>::max()};
  Vector3 max{std::numeric_limits<float>::lowest()};

  static BoundingBox FromCenterExtents(const Vector3& center, const Vector3& extents) {
    return {center - extents, center + extents};
  }
  bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
  Vector3 Center() const { return (min + max) * 0.5f; }
  Vector3 Extents() const { return (max - min) * 0.5f; }
  void Encapsulate(const Vector3& point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  void Encapsulate(const BoundingBox& other) {
    if (other.IsEmpty()) return;
    Encapsulate(other.min);
    Encapsulate(other.max);
  }
  // The box around this one after the affine transform (tight for the box's own axes).
  BoundingBox Transformed(const Matrix4& matrix) const;
};

}  // namespace engine
