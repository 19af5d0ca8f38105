#pragma once
#include <memory>
#include <string>

#include "engine/physics/HeightFieldCollider.h"

namespace engine {

class TerrainData;

// The physics face of a terrain: a height-field collider fed from the same TerrainData that the Terrain
// component draws, so the ground the wheels touch is the ground on screen. Its object's position is the
// terrain's corner, as for Terrain.
class TerrainCollider : public HeightFieldCollider {
 public:
  std::string TypeName() const override { return "TerrainCollider"; }

  // Copies the grid into the height field (rebuilt before the next physics step or query). Null is refused (logged).
  void SetTerrainData(std::shared_ptr<const TerrainData> data);
  const std::shared_ptr<const TerrainData>& GetTerrainData() const { return terrainData; }

 protected:
  // No shape until data arrives: a terrain object is often created first and given its heights later.
  std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;

 private:
  std::shared_ptr<const TerrainData> terrainData;
};

}  // namespace engine
