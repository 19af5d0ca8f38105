/*
 * Moves an object vertically onto the terrain once, at start; without a terrain manager it stays
 * where it was placed.
 */
#include "game/world/DropToGround.h"

#include "game/world/TerrainManager.h"

namespace game {

void DropToGround::Start() {
  const TerrainManager* terrain = TerrainManager::Instance();
  if (!terrain) return;
  engine::Transform& transform = GetTransform();
  engine::Vector3 position = transform.Position();
  position.y = terrain->GetHeightAtPosition(position.x, position.z);
  transform.SetPosition(position);
}

}  // namespace game
