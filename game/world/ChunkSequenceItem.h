#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Enums.h"

namespace engine {
class Prefab;
}

namespace game {

class SO_ChunkGroup;

// One entry of a level's chunk sequence: a specific template, or templates drawn from a group, amount times.
struct ChunkSequenceItem {
  Enums::ChunkSequenceItemType definition = Enums::ChunkSequenceItemType::Specific;
  engine::Ref<engine::Prefab> prefab;
  engine::Ref<SO_ChunkGroup> group;
  int amount = 1;

  static void Reflect(engine::TypeBuilder<ChunkSequenceItem>& type);
};

}  // namespace game
