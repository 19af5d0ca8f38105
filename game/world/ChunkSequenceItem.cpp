/*
 * Registers the fields of a sequence entry, with the same defaults as the struct. ChunkManager
 * reads prefab for Specific entries and group for ChunkGroup entries.
 */
#include "game/world/ChunkSequenceItem.h"

#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/world/SO_ChunkGroup.h"

namespace game {

void ChunkSequenceItem::Reflect(engine::TypeBuilder<ChunkSequenceItem>& type) {
  type.Field("definition", &ChunkSequenceItem::definition, Enums::ChunkSequenceItemType::Specific)
      .Field("prefab", &ChunkSequenceItem::prefab)
      .Field("group", &ChunkSequenceItem::group)
      .Field("amount", &ChunkSequenceItem::amount, 1);
}

}  // namespace game
