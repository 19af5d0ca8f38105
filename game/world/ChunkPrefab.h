#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class ChunkInstance;

// On each cached, inactive copy of a chunk template: which instance is still spawning its props from it. The
// copy is moved for every instance, so a second instance must first let the earlier one finish.
class ChunkPrefab : public engine::Component {
 public:
  engine::Ref<ChunkInstance> UsedBy;

  // Counts only while the instance it names exists.
  bool UsedForChunkInitialization() const { return static_cast<bool>(UsedBy); }
};

}  // namespace game
