/*
 * Turns a radius, full height and axis under a given scale into a Bullet shape and a volume. Both
 * start from Dimensions, so they describe the same solid. The setters call MarkShapeDirty after
 * storing, which a direct write to the public fields skips.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/BulletConvert.h"

namespace engine {

void CapsuleCollider::SetRadius(float value) {
  radius = value;
  MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float value) {
  height = value;
  MarkShapeDirty();
}

void CapsuleCollider::SetDirection(CapsuleDirection value) {
  direction = value;
  MarkShapeDirty();
}

void CapsuleCollider::Dimensions(const Vector3& scale, float& scaledRadius, float& cylinderLength) const {
  const Vector3 s = glm::abs(scale);
  // The enum values double as component indices, so they must stay 0, 1, 2.
  const int axis = static_cast<int>(direction);
  // The radius follows the larger of the two cross axes, the length the capsule's own axis.
  const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  scaledRadius = std::max(std::abs(radius) * across, 1e-4f);
  // Bullet's length excludes the caps. Radius 0.5 and height 2 along Y at scale (1, 2, 3) give
  // radius 1.5 and length 4 - 3 = 1.
  cylinderLength = std::max(std::abs(height) * s[axis] - 2.0f * scaledRadius, 0.0f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const {
  float r = 0.0f;
  float length = 0.0f;
  Dimensions(scale, r, length);
  switch (direction) {
    case CapsuleDirection::X: return std::make_unique<btCapsuleShapeX>(r, length);
    case CapsuleDirection::Z: return std::make_unique<btCapsuleShapeZ>(r, length);
    // Bullet's plain capsule already lies along Y.
    case CapsuleDirection::Y: break;
  }
  return std::make_unique<btCapsuleShape>(r, length);
}

float CapsuleCollider::Volume(const Vector3& scale) const {
  float r = 0.0f;
  float length = 0.0f;
  Dimensions(scale, r, length);
  const float pi = std::numbers::pi_v<float>;
  return pi * r * r * length + 4.0f / 3.0f * pi * r * r * r;
}

}  // namespace engine
