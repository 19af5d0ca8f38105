/*
 * Compares the physics' forward speed strictly with the threshold; no bicycle, no physics or an
 * ended attempt fails it.
 */
#include "game/tutorial/SpeedCondition.h"

#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicyclePhysics.h"

namespace game {

bool SpeedCondition::IsValid() const {
  const Bicycle* bike = Bicycle::Instance();
  const BicyclePhysics* physics = bike ? bike->Physics() : nullptr;
  return physics && !bike->AttemptEnded() && physics->ForwardSpeed() > speed;
}

}  // namespace game
