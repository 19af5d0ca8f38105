/*
 * Looks up a prop's model list by name in the environment library that DataManager holds.
 */
#include "game/world/PrefabInstance.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/progress/DataManager.h"
#include "game/world/EnvironmentPrefabDefinition.h"
#include "game/world/SO_EnvironmentPrefabs.h"

namespace game {

void PrefabInstance::Reflect(engine::TypeBuilder<PrefabInstance>& type) {
  type.Field("prefabName", &PrefabInstance::prefabName);
}

const EnvironmentPrefabDefinition* PrefabInstance::GetPrefabDefinition() const {
  const DataManager* data = DataManager::Instance();
  const SO_EnvironmentPrefabs* library = data ? data->EnvironmentPrefabs.Get() : nullptr;
  if (!library) return nullptr;
  // Iterates by reference because the address is returned. The pointer refers into the library's
  // own list and lasts only as long as that list is unchanged.
  for (const EnvironmentPrefabDefinition& definition : library->PrefabDefinitions)
    if (definition.Identifier() == prefabName) return &definition;
  return nullptr;
}

}  // namespace game
