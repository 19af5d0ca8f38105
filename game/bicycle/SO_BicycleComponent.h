#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/DataAsset.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/bicycle/BicyclePhysicsModifier.h"

namespace game {

// One propeller, pair of wings or chain wheel at one tier. Its kind is the prefix of its id ("Propeller",
// "Chain", "Wings"); the id is what the store keeps and the suffix of its "PARTS." string-table keys.
class SO_BicycleComponent : public engine::DataAsset {
 public:
  enum class Kind { Propeller, Chain, Wings };

  engine::Ref<engine::Prefab> prefab;
  std::string id;
  // Tier position in its catalog list, 0 for the first.
  int index = 0;
  std::vector<BicyclePhysicsModifier> modifiers;

  static void Reflect(engine::TypeBuilder<SO_BicycleComponent>& type);

  // Tested in the order propeller, chain, wings, case-sensitively; none for an id without a known prefix.
  static std::optional<Kind> KindOf(std::string_view id);
  std::optional<Kind> GetKind() const { return KindOf(id); }

  void OnLoaded(engine::LoadReport& report) override;
};

}  // namespace game
