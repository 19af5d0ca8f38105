/*
 * Registers a library entry's fields and draws one of its models at random.
 */
#include "game/world/EnvironmentPrefabDefinition.h"

#include "engine/core/Random.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void EnvironmentPrefabDefinition::Reflect(engine::TypeBuilder<EnvironmentPrefabDefinition>& type) {
  type.Field("_identifier", &EnvironmentPrefabDefinition::_identifier)
      .Field("_prefab", &EnvironmentPrefabDefinition::_prefab);
}

// The empty list is handled first because a draw from it has no valid index. The result is also
// null when the drawn reference is empty.
const engine::Prefab* EnvironmentPrefabDefinition::GetRandomPrefab() const {
  if (_prefab.empty()) return nullptr;
  return _prefab[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(_prefab.size())))].Get();
}

}  // namespace game
