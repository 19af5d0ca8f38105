#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// Shows one of a rider model's outfits at a time: the stored one when the scene starts, then whichever the
// customization screen asks for.
class OutfitChanger : public engine::Behaviour {
 public:
  // One per outfit; the index is the outfit's number.
  std::vector<engine::Ref<engine::SceneObject>> outfits;

  static void Reflect(engine::TypeBuilder<OutfitChanger>& type);
  std::string TypeName() const override { return "OutfitChanger"; }

  void Start() override;

  // Each outfit is active exactly when its number is outfitIndex, so a number out of range hides them all.
  void SwitchOutfit(int outfitIndex);
  int OutfitsCount() const { return static_cast<int>(outfits.size()); }
};

}  // namespace game
