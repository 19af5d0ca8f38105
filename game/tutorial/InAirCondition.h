#pragma once
#include "game/tutorial/ITutorialCondition.h"

namespace game {

// Holds while no wheel of the bicycle touches the ground.
class InAirCondition : public ITutorialCondition {
 public:
  bool IsValid() const override;
};

}  // namespace game
