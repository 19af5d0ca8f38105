/*
 * Registers the level's chunk sequence and its completion distance, which defaults to 0.
 */
#include "game/world/SO_LevelData.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void SO_LevelData::Reflect(engine::TypeBuilder<SO_LevelData>& type) {
  type.Field("chunkSequence", &SO_LevelData::chunkSequence)
      .Field("LevelCompletedDistance", &SO_LevelData::LevelCompletedDistance, 0.0f);
}

}  // namespace game
