#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {
// Bullet keeps a box's margin inside its faces; a margin larger than a fifth of the thinnest side rounds the
// corners visibly.
constexpr float BOX_MARGIN = 0.04f;
constexpr float MIN_EXTENT = 1e-4f;
}  // namespace

void BoxCollider::SetSize(const Vector3& value) {
  size = value;
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const {
  const Vector3 half = glm::max(glm::abs(size * scale) * 0.5f, Vector3(MIN_EXTENT));
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // Bullet keeps the faces in place when the margin changes.
  box->setMargin(std::min(BOX_MARGIN, 0.2f * std::min({half.x, half.y, half.z})));
  return box;
}

float BoxCollider::Volume(const Vector3& scale) const {
  const Vector3 extent = glm::abs(size * scale);
  return extent.x * extent.y * extent.z;
}

}  // namespace engine
