#pragma once
#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/render/MaterialSettings.h"

namespace game {

// Turns a model into a pencil sketch: before its first frame every renderer on its object and its active
// descendants draws with sketchMaterial instead of its own material.
class BecomeSketchy : public engine::Behaviour {
 public:
  engine::MaterialSettings sketchMaterial;

  static void Reflect(engine::TypeBuilder<BecomeSketchy>& type);
  std::string TypeName() const override { return "BecomeSketchy"; }

  void Start() override;
};

}  // namespace game
