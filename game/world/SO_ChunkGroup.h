#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Prefab;
}

namespace game {

// Interchangeable chunk templates: a level draws from it where its sequence asks for "one of these".
class SO_ChunkGroup : public engine::DataAsset {
 public:
  std::vector<engine::Ref<engine::Prefab>> Prefabs;

  static void Reflect(engine::TypeBuilder<SO_ChunkGroup>& type);
  // The asset's own name (its file name), for messages.
  std::string Name() const;
};

}  // namespace game
