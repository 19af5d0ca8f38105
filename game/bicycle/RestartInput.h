#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// The desktop's restart: R, or a game controller's start button, resets the bicycle behind a fade once the
// attempt has ended, as the gameplay screen's restart button does on a touch screen.
class RestartInput : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "RestartInput"; }
  void Update() override;
};

}  // namespace game
