/*
 * Takes the rider's own report of top speed, so no threshold is kept here; a missing rider fails
 * it.
 */
#include "game/tutorial/TakeOffCondition.h"

#include "game/bicycle/Bicycle.h"
#include "game/rider/BicycleRider.h"

namespace game {

bool TakeOffCondition::IsValid() const {
  const Bicycle* bike = Bicycle::Instance();
  const BicycleRider* rider = bike ? bike->Rider() : nullptr;
  return rider && !bike->AttemptEnded() && rider->IsMaxSpeed();
}

}  // namespace game
