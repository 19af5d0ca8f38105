#pragma once
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Enums.h"

namespace game {

// One effect of a component: raises (positive) or lowers (negative) a physics parameter by a percentage of
// its base value.
struct BicyclePhysicsModifier {
  Enums::BicyclePhysicsParameterType parameterType = Enums::BicyclePhysicsParameterType::WheelThrust;
  float amount = 0.0f;

  static void Reflect(engine::TypeBuilder<BicyclePhysicsModifier>& type);
};

}  // namespace game
