/*
 * Each frame sets the object's height to the terrain surface found under a separate reference
 * object.
 */
#include "game/progress/FlagboyHeightUpdate.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/world/TerrainManager.h"

namespace game {

void FlagboyHeightUpdate::Reflect(engine::TypeBuilder<FlagboyHeightUpdate>& type) {
  type.Field("heightReferenceObject", &FlagboyHeightUpdate::heightReferenceObject);
}

void FlagboyHeightUpdate::Update() {
  TerrainManager* terrain = TerrainManager::Instance();
  const engine::SceneObject* reference = heightReferenceObject.Get();
  if (!terrain || !reference) return;
  // The surface is sampled at the reference's x and z, but only the height is taken over; the
  // object keeps its own x and z. Without terrain or reference it stays where it is.
  const engine::Vector3 under = reference->GetTransform().Position();
  position = GetTransform().Position();
  position.y = terrain->GetRaycastPointAtCoordinates(under.x, under.z).y;
  GetTransform().SetPosition(position);
}

}  // namespace game
