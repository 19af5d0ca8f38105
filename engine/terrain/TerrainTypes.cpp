/*
 * Binds the names content uses to the component classes; renaming a string breaks content that
 * refers to it.
 */
#include "engine/terrain/TerrainTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainCollider.h"

namespace engine {

void RegisterTerrainTypes() {
  TypeRegistry::Register<Terrain>("Terrain");
  TypeRegistry::Register<TerrainCollider>("TerrainCollider");
}

}  // namespace engine
