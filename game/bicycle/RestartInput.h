#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// The desktop's restart: R, or a game controller's start button, does what the gameplay screen's restart
// button does, at any time of an attempt: whatever happens in the air, a player can always start again. Not
// once the game is completed: from the completing landing to the ending's return to the shed (the bicycle
// riding to the aeroplane, then hidden) the screen offers no restart, and one would lose the ending for good.
class RestartInput : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "RestartInput"; }
  void Update() override;
};

}  // namespace game
