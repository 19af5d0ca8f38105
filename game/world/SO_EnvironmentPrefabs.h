#pragma once
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/world/EnvironmentPrefabDefinition.h"

namespace game {

// The environment library: the named prop models that chunk templates place by identifier.
class SO_EnvironmentPrefabs : public engine::DataAsset {
 public:
  std::vector<EnvironmentPrefabDefinition> PrefabDefinitions;

  static void Reflect(engine::TypeBuilder<SO_EnvironmentPrefabs>& type);
  // A definition without templates would leave its props empty: refused when the library loads.
  void OnLoaded(engine::LoadReport& report) override;
};

}  // namespace game
