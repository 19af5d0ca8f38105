#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// On the root of the shed's screens: every screen below starts hidden, whatever its authored state.
class MenuCanvasesManager : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "MenuCanvasesManager"; }

  void Start() override;
};

}  // namespace game
