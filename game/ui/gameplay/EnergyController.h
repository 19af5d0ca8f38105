#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Image;
}

namespace game {

// The energy bar of the flight screen: the fill follows the rider's energy, empty at 0 and full at 1.
class EnergyController : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> energyFill;

  static void Reflect(engine::TypeBuilder<EnergyController>& type);
  std::string TypeName() const override { return "EnergyController"; }

  void Update() override;
};

}  // namespace game
