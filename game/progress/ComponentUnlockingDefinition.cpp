/*
 * Registers the two fields of an unlock with the reflection builder: the component reference, and
 * the distance together with the value 0.
 */
#include "game/progress/ComponentUnlockingDefinition.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/bicycle/SO_BicycleComponent.h"

namespace game {

void ComponentUnlockingDefinition::Reflect(engine::TypeBuilder<ComponentUnlockingDefinition>& type) {
  type.Field("_component", &ComponentUnlockingDefinition::_component)
      .Field("_distance", &ComponentUnlockingDefinition::_distance, 0.0f);
}

}  // namespace game
