/*
 * Lists a modifier's two fields for reflection, under the same names as the members.
 */
#include "game/bicycle/BicyclePhysicsModifier.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void BicyclePhysicsModifier::Reflect(engine::TypeBuilder<BicyclePhysicsModifier>& type) {
  type.Field("parameterType", &BicyclePhysicsModifier::parameterType).Field("amount", &BicyclePhysicsModifier::amount);
}

}  // namespace game
