#pragma once
#include "game/bicycle/BicyclePart.h"

namespace game {

// A pedal on a crank: keeps its attitude to the frame whatever the crank's angle. Its local +z faces the
// bicycle's up axis and its local +y the bicycle's back.
class Pedal : public BicyclePart {
 public:
  std::string TypeName() const override { return "Pedal"; }
  void Update() override;
};

}  // namespace game
