#pragma once
#include "game/tutorial/ITutorialCondition.h"

namespace game {

// Holds while the attempt runs and the bicycle has been in the air for more than time seconds (the records'
// flight time since the wheels last left the ground).
class AttemptTimeCondition : public ITutorialCondition {
 public:
  explicit AttemptTimeCondition(float time) : time(time) {}
  bool IsValid() const override;

 private:
  float time;
};

}  // namespace game
