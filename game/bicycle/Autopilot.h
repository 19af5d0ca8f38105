#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// Marks a component that drives the bicycle in place of the player by writing its controls. The bicycle's
// reset removes every one from its object.
class Autopilot : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "Autopilot"; }
};

}  // namespace game
