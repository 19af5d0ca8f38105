#pragma once
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/world/ChunkSequenceItem.h"

namespace game {

// The level: its chunk sequence from the start of the slope, and the distance that completes the game.
class SO_LevelData : public engine::DataAsset {
 public:
  std::vector<ChunkSequenceItem> chunkSequence;
  float LevelCompletedDistance = 0.0f;

  static void Reflect(engine::TypeBuilder<SO_LevelData>& type);
};

}  // namespace game
