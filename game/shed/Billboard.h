#pragma once
#include "engine/core/Behaviour.h"

namespace game {

// Keeps its object's forward axis pointed at the main camera.
class Billboard : public engine::Behaviour {
 public:
  std::string TypeName() const override { return "Billboard"; }

  void Update() override;
};

}  // namespace game
