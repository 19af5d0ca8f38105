#pragma once
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

class SO_BicycleComponent;

// One unlock: a landing of at least Distance metres unlocks the component.
struct ComponentUnlockingDefinition {
  engine::Ref<SO_BicycleComponent> _component;
  float _distance = 0.0f;

  static void Reflect(engine::TypeBuilder<ComponentUnlockingDefinition>& type);

  SO_BicycleComponent* Component() const { return _component.Get(); }
  float Distance() const { return _distance; }
};

}  // namespace game
