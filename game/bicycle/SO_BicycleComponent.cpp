/*
 * Loads one bicycle component and derives its kind from the start of its id, a rule checked on
 * load because other code relies on it.
 */
#include "game/bicycle/SO_BicycleComponent.h"

#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/core/Constants.h"

namespace game {

void SO_BicycleComponent::Reflect(engine::TypeBuilder<SO_BicycleComponent>& type) {
  type.Field("prefab", &SO_BicycleComponent::prefab)
      .Field("id", &SO_BicycleComponent::id)
      .Field("index", &SO_BicycleComponent::index, 0)
      .Field("modifiers", &SO_BicycleComponent::modifiers);
}

// Nothing after the prefix is examined, so a bare prefix already has a kind.
std::optional<SO_BicycleComponent::Kind> SO_BicycleComponent::KindOf(std::string_view id) {
  if (id.starts_with(Constants::TYPE_PROPELLER)) return Kind::Propeller;
  if (id.starts_with(Constants::TYPE_CHAIN)) return Kind::Chain;
  if (id.starts_with(Constants::TYPE_WINGS)) return Kind::Wings;
  return std::nullopt;
}

// The index is tested only once the kind is known, so a component reports at most one failure
// here, and 0 is the lowest index accepted.
void SO_BicycleComponent::OnLoaded(engine::LoadReport& report) {
  // Every consumer tells the kind from the id, so a component without one could never be fitted or unlocked.
  if (!GetKind()) {
    report.Fail("id", "\"" + id + "\" does not begin with \"" + Constants::TYPE_PROPELLER + "\", \"" +
                          Constants::TYPE_CHAIN + "\" or \"" + Constants::TYPE_WINGS + "\"");
  } else if (index < 0) {
    report.Fail("index", "a tier index cannot be negative");
  }
}

}  // namespace game
