/*
 * Asks the bicycle whether it is airborne; without one it fails.
 */
#include "game/tutorial/InAirCondition.h"

#include "game/bicycle/Bicycle.h"

namespace game {

bool InAirCondition::IsValid() const {
  const Bicycle* bike = Bicycle::Instance();
  return bike && bike->IsInAir();
}

}  // namespace game
