/*
 * Registers the library's definitions and checks them on load, so that a draw from a loaded
 * definition has a template to return.
 */
#include "game/world/SO_EnvironmentPrefabs.h"

#include <fmt/format.h>

#include <string>

#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void SO_EnvironmentPrefabs::Reflect(engine::TypeBuilder<SO_EnvironmentPrefabs>& type) {
  type.Field("PrefabDefinitions", &SO_EnvironmentPrefabs::PrefabDefinitions);
}

// Stops at the first problem and names its exact place, such as PrefabDefinitions[2]._prefab[0]. A
// library with no definitions at all passes.
void SO_EnvironmentPrefabs::OnLoaded(engine::LoadReport& report) {
  for (size_t i = 0; i < PrefabDefinitions.size(); ++i) {
    const EnvironmentPrefabDefinition& definition = PrefabDefinitions[i];
    const std::string field = fmt::format("PrefabDefinitions[{}]", i);
    if (definition.Prefabs().empty()) {
      report.Fail(field + "._prefab", "a definition needs at least one template");
      return;
    }
    for (size_t k = 0; k < definition.Prefabs().size(); ++k) {
      if (!definition.Prefabs()[k]) {
        report.Fail(fmt::format("{}._prefab[{}]", field, k), "the template reference is empty");
        return;
      }
    }
  }
}

}  // namespace game
