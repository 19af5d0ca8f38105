#pragma once
#include "game/tutorial/ITutorialCondition.h"

namespace game {

// Holds from time seconds into the attempt (the records' time since the reset) until maxTime; a maxTime of 0 or
// less has no end. Both bounds are strict.
class LevelTimeCondition : public ITutorialCondition {
 public:
  LevelTimeCondition(float time, float maxTime) : time(time), maxTime(maxTime) {}
  bool IsValid() const override;

 private:
  float time;
  float maxTime;
};

}  // namespace game
