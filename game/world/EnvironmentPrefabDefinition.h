#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Prefab;
}

namespace game {

// One named entry of the environment library: interchangeable models of one kind of prop ("PineTree",
// "Barn"), one of which each spawned prop gets.
struct EnvironmentPrefabDefinition {
  std::string _identifier;
  std::vector<engine::Ref<engine::Prefab>> _prefab;

  static void Reflect(engine::TypeBuilder<EnvironmentPrefabDefinition>& type);

  const std::string& Identifier() const { return _identifier; }
  const std::vector<engine::Ref<engine::Prefab>>& Prefabs() const { return _prefab; }
  // Drawn uniformly from the whole list; null for an empty one.
  const engine::Prefab* GetRandomPrefab() const;
};

}  // namespace game
