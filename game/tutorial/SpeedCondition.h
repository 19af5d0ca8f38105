#pragma once
#include "game/tutorial/ITutorialCondition.h"

namespace game {

// Holds while the attempt runs and the bicycle moves forward faster than speed (m/s).
class SpeedCondition : public ITutorialCondition {
 public:
  explicit SpeedCondition(float speed) : speed(speed) {}
  bool IsValid() const override;

 private:
  float speed;
};

}  // namespace game
