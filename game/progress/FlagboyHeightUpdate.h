#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// Keeps a flag carrier standing on whatever surface lies under its reference point (a bridge, the ground).
class FlagboyHeightUpdate : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> heightReferenceObject;

  static void Reflect(engine::TypeBuilder<FlagboyHeightUpdate>& type);
  std::string TypeName() const override { return "FlagboyHeightUpdate"; }

  void Update() override;

 private:
  engine::Vector3 position{0.0f};
};

}  // namespace game
