#include "engine/physics/MeshCollider.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {
// Bullet grows a hull by its margin; a small one keeps the hull close to the model.
constexpr float HULL_MARGIN = 0.01f;
}  // namespace

void MeshCollider::SetPoints(std::vector<Vector3> value) {
  points = std::move(value);
  MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const {
  if (points.size() < 4) {
    Log::Error(fmt::format("Mesh collider on '{}' needs at least 4 points for a hull, it has {}",
                           GetSceneObject().Path(), points.size()));
    return nullptr;
  }
  auto hull = std::make_unique<btConvexHullShape>();
  for (const Vector3& point : points) hull->addPoint(ToBt(point * scale), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  hull->setMargin(HULL_MARGIN);
  return hull;
}

float MeshCollider::Volume(const Vector3& scale) const {
  if (points.empty()) return 0.0f;
  Vector3 low = points.front() * scale;
  Vector3 high = low;
  for (const Vector3& point : points) {
    low = glm::min(low, point * scale);
    high = glm::max(high, point * scale);
  }
  const Vector3 extent = high - low;
  // A hull fills about half of its bounding box for the shapes models are made of.
  return 0.5f * extent.x * extent.y * extent.z;
}

}  // namespace engine
