#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

class Bicycle;

// Base of the bicycle's moving and breakable pieces. The bicycle hands itself to every part beneath it when it
// is created, inactive ones included.
class BicyclePart : public engine::Behaviour {
 public:
  Bicycle* Bike() const { return bike.Get(); }
  void SetBike(Bicycle* value);

 private:
  engine::Ref<Bicycle> bike;
};

}  // namespace game
