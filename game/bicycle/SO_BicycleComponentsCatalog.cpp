/*
 * Maps each component kind to its tier list; the lookups by id and for the first entry both go
 * through that mapping. The load check makes every entry's index equal its position, so either can
 * stand for the other.
 */
#include "game/bicycle/SO_BicycleComponentsCatalog.h"

#include <fmt/format.h>

#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void SO_BicycleComponentsCatalog::Reflect(engine::TypeBuilder<SO_BicycleComponentsCatalog>& type) {
  type.Field("propellers", &SO_BicycleComponentsCatalog::propellers)
      .Field("wings", &SO_BicycleComponentsCatalog::wings)
      .Field("chainWheels", &SO_BicycleComponentsCatalog::chainWheels);
}

const SO_BicycleComponentsCatalog::ComponentList& SO_BicycleComponentsCatalog::ListOf(
    SO_BicycleComponent::Kind kind) const {
  switch (kind) {
    case SO_BicycleComponent::Kind::Propeller: return propellers;
    case SO_BicycleComponent::Kind::Chain: return chainWheels;
    case SO_BicycleComponent::Kind::Wings: return wings;
  }
  // Reached only by a value outside the three kinds, since each of them returns above.
  return propellers;
}

SO_BicycleComponent* SO_BicycleComponentsCatalog::Find(SO_BicycleComponent::Kind kind, std::string_view id) const {
  for (const engine::Ref<SO_BicycleComponent>& entry : ListOf(kind)) {
    // Empty references are skipped, so one bad entry does not hide the entries behind it.
    if (SO_BicycleComponent* component = entry.Get(); component && component->id == id) return component;
  }
  return nullptr;
}

SO_BicycleComponent* SO_BicycleComponentsCatalog::First(SO_BicycleComponent::Kind kind) const {
  const ComponentList& list = ListOf(kind);
  // The result is also null when the first entry is an empty reference.
  return list.empty() ? nullptr : list.front().Get();
}

void SO_BicycleComponentsCatalog::OnLoaded(engine::LoadReport& report) {
  // Unlocking compares indexes and the bench lists by position: the two must agree.
  const auto check = [&report](const char* field, const ComponentList& list, SO_BicycleComponent::Kind kind) {
    for (size_t position = 0; position < list.size(); ++position) {
      // The path names the exact entry in the report, for example "wings[2]".
      const std::string path = fmt::format("{}[{}]", field, position);
      const SO_BicycleComponent* component = list[position].Get();
      // The null test has to come first because the other two read the component. Being one chain,
      // they report at most one failure per entry, while the loop goes on to the rest.
      if (!component) {
        report.Fail(path, "no component");
      } else if (component->GetKind() != kind) {
        report.Fail(path, fmt::format("\"{}\" is not a component of this list's kind", component->id));
      } else if (component->index != static_cast<int>(position)) {
        report.Fail(path, fmt::format("\"{}\" has index {} but stands at position {}", component->id, component->index,
                                      position));
      }
    }
  };
  check("propellers", propellers, SO_BicycleComponent::Kind::Propeller);
  check("wings", wings, SO_BicycleComponent::Kind::Wings);
  check("chainWheels", chainWheels, SO_BicycleComponent::Kind::Chain);
}

}  // namespace game
