#pragma once
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/progress/ComponentUnlockingDefinition.h"

namespace game {

// The unlock distances of the components, in any order.
class SO_ComponentUnlockingData : public engine::DataAsset {
 public:
  std::vector<ComponentUnlockingDefinition> data;

  static void Reflect(engine::TypeBuilder<SO_ComponentUnlockingData>& type);

  // Every definition names a component: unlocking one that is missing would mean nothing.
  void OnLoaded(engine::LoadReport& report) override;
};

}  // namespace game
