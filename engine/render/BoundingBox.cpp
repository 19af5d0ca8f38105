#include "engine/render/BoundingBox.h"

#include <cmath>

namespace engine {

BoundingBox BoundingBox::Transformed(const Matrix4& matrix) const {
  if (IsEmpty()) return *this;
  // Centre moves with the matrix; the extents project onto each world axis through the absolute matrix.
  const Vector3 center = Vector3(matrix * Vector4(Center(), 1.0f));
  const Vector3 extents = Extents();
  Vector3 worldExtents(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    worldExtents[axis] = std::fabs(matrix[0][axis]) * extents.x + std::fabs(matrix[1][axis]) * extents.y +
                         std::fabs(matrix[2][axis]) * extents.z;
  }
  return FromCenterExtents(center, worldExtents);
}

}  // namespace engine
