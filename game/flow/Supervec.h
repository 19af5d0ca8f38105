#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// A guard in the scenes after the start-up scene: opened without the start-up scene having run (no game
// manager), it loads the start-up scene instead.
class Supervec : public engine::Behaviour {
 public:
  static constexpr int STARTUP_SCENE_BUILD_INDEX = 0;

  std::string TypeName() const override { return "Supervec"; }
  void Awake() override;
};

}  // namespace game
