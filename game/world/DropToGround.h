#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// Puts its object on the ground (the terrain's height at its x and z) when it starts.
class DropToGround : public engine::Behaviour {
 public:
  void Start() override;
};

}  // namespace game
