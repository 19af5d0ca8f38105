/*
 * Passes a TerrainData's resolution, size and heights to the height-field base class, and gives
 * out no shape while it holds no data.
 */
#include "engine/terrain/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/terrain/TerrainData.h"

namespace engine {

void TerrainCollider::SetTerrainData(std::shared_ptr<const TerrainData> data) {
  if (!data) {
    // Returning here keeps the data and heights set earlier.
    Log::Error(fmt::format("Terrain collider on '{}' was given no terrain data", GetSceneObject().Path()));
    return;
  }
  terrainData = std::move(data);
  // Heights() runs a pending source, so the grid may be computed during this call.
  SetHeights(terrainData->HeightmapResolution(), terrainData->Size(), terrainData->Heights());
}

std::unique_ptr<btCollisionShape> TerrainCollider::CreateShape(const Vector3& scale) const {
  if (!terrainData) return nullptr;
  return HeightFieldCollider::CreateShape(scale);
}

}  // namespace engine
