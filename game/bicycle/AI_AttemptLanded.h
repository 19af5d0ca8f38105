#pragma once
#include "engine/core/Ref.h"
#include "game/bicycle/Autopilot.h"

namespace game {

class Bicycle;

// After a landing that beat the best distance: the bicycle pedals on by itself until the next reset. The
// controls are disabled then, so nothing clears the go it sets, and energy is no longer used.
class AI_AttemptLanded : public Autopilot {
 public:
  std::string TypeName() const override { return "AI_AttemptLanded"; }
  void Awake() override;

  Bicycle* Bike() const { return bike.Get(); }

 private:
  engine::Ref<Bicycle> bike;
};

}  // namespace game
