#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

struct EnvironmentPrefabDefinition;

// On a prop definition: the spawned prop gets one of the models of the environment library's definition
// named prefabName.
class PrefabInstance : public engine::Component {
 public:
  std::string prefabName;

  static void Reflect(engine::TypeBuilder<PrefabInstance>& type);

  // The first definition of the library whose identifier equals prefabName (exact, case-sensitive), or null
  // (also when there is no library).
  const EnvironmentPrefabDefinition* GetPrefabDefinition() const;
};

}  // namespace game
