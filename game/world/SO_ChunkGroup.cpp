/*
 * Registers a group's templates and derives its display name from the asset path.
 */
#include "game/world/SO_ChunkGroup.h"

#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void SO_ChunkGroup::Reflect(engine::TypeBuilder<SO_ChunkGroup>& type) {
  type.Field("Prefabs", &SO_ChunkGroup::Prefabs);
}

std::string SO_ChunkGroup::Name() const {
  const std::string& path = Path();
  const size_t slash = path.find_last_of('/');
  // "chunks/forest" gives "forest"; a path without a slash is returned whole.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace game
