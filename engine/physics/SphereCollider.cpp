/*
 * Builds the Bullet sphere and computes its volume from the same scaled radius, so the two agree
 * for any scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {
// Signs are dropped and the largest axis wins: radius 0.5 at scale (1, -3, 2) gives 1.5, and zero
// becomes 1e-4.
float ScaledRadius(float radius, const Vector3& scale) {
  const Vector3 s = glm::abs(scale);
  return std::max(std::abs(radius) * std::max({s.x, s.y, s.z}), 1e-4f);
}
}  // namespace

void SphereCollider::SetRadius(float value) {
  radius = value;
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const {
  return std::make_unique<btSphereShape>(ScaledRadius(radius, scale));
}

float SphereCollider::Volume(const Vector3& scale) const {
  const float r = ScaledRadius(radius, scale);
  return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}

}  // namespace engine
