#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/bicycle/SO_BicycleComponent.h"

namespace game {

// Every component of the game, one list per kind in tier order; entry 0 of a list is what a bicycle wears
// until the player chooses another.
class SO_BicycleComponentsCatalog : public engine::DataAsset {
 public:
  using ComponentList = std::vector<engine::Ref<SO_BicycleComponent>>;

  ComponentList propellers;
  ComponentList wings;
  ComponentList chainWheels;

  static void Reflect(engine::TypeBuilder<SO_BicycleComponentsCatalog>& type);

  const ComponentList& ListOf(SO_BicycleComponent::Kind kind) const;
  // The first entry of the kind whose id equals id exactly; null when there is none.
  SO_BicycleComponent* Find(SO_BicycleComponent::Kind kind, std::string_view id) const;
  // Null for an empty list.
  SO_BicycleComponent* First(SO_BicycleComponent::Kind kind) const;

  // Each list holds components of its own kind, each at the index of its position.
  void OnLoaded(engine::LoadReport& report) override;
};

}  // namespace game
