/*
 * Extracts six planes from a view-projection matrix and tests boxes and points against them. Both
 * tests rely on the normals pointing inwards: a negative signed distance means outside, and one
 * such plane settles the answer.
 */
#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const Matrix4& m) {
  // Gribb and Hartmann: each plane is a sum or difference of the matrix's fourth row and another row.
  const Vector4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const Vector4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const Vector4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // A visible point has -w <= x <= w in clip space, so row3 + row0 and row3 - row0 are both
  // non-negative there; y and z follow likewise.
  planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  // Dividing w along with the normal turns plane values into true distances.
  for (Vector4& plane : planes) {
    const float length = glm::length(Vector3(plane));
    if (length > 0.0f) plane /= length;
  }
}

bool Frustum::Intersects(const BoundingBox& box) const {
  if (box.IsEmpty()) return false;
  const Vector3 center = box.Center();
  const Vector3 extents = box.Extents();
  for (const Vector4& plane : planes) {
    const Vector3 normal(plane);
    const float distance = glm::dot(normal, center) + plane.w;
    // The box's half-size along the normal: at distance -3 with radius 2, even the nearest corner
    // is 1 outside.
    const float radius =
        std::fabs(normal.x) * extents.x + std::fabs(normal.y) * extents.y + std::fabs(normal.z) * extents.z;
    if (distance + radius < 0.0f) return false;
  }
  return true;
}

bool Frustum::Contains(const Vector3& point) const {
  for (const Vector4& plane : planes)
    if (glm::dot(Vector3(plane), point) + plane.w < 0.0f) return false;
  return true;
}

}  // namespace engine
