#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

class Varnok;

// The end-of-game aeroplane the bicycle rides up to after the game-completing landing; its character stands
// beside it and celebrates once the bicycle has stopped.
class Havrel : public engine::Behaviour {
 public:
  engine::Ref<Varnok> varnok;

  static void Reflect(engine::TypeBuilder<Havrel>& type);
  std::string TypeName() const override { return "Havrel"; }

  // The bicycle has reached the aeroplane.
  void OnBicycleStopped();
};

}  // namespace game
