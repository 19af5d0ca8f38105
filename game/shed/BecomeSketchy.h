#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/render/MaterialAsset.h"

namespace game {

// Turns a model into a pencil sketch: before its first frame every renderer on its object and its active
// descendants draws every one of its material slots with sketchMaterial.
class BecomeSketchy : public engine::Behaviour {
 public:
  engine::Ref<engine::MaterialAsset> sketchMaterial;

  static void Reflect(engine::TypeBuilder<BecomeSketchy>& type);
  std::string TypeName() const override { return "BecomeSketchy"; }

  void Start() override;
};

}  // namespace game
