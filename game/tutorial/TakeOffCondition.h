#pragma once
#include "game/tutorial/ITutorialCondition.h"

namespace game {

// Holds while the attempt runs and the rider reports the top speed of the current propulsion.
class TakeOffCondition : public ITutorialCondition {
 public:
  bool IsValid() const override;
};

}  // namespace game
