/*
 * Turns the chain wheel by a speed that eases toward the one Target picks from the controls,
 * propulsion mode, ground contact and energy.
 */
#include "game/bicycle/ChainWheel.h"

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/bicycle/Wheel.h"

namespace game {

float ChainWheel::Target() const {
  const Bicycle* bike = Bike();
  if (!bike || !bike->Controls()) return 0.0f;
  const bool go = bike->Controls()->GoForward();
  float target = 0.0f;
  if (bike->PropulsionMode() == Enums::PropulsionMode::BikeWheel) {
    const Wheel* rear = bike->Parts() ? bike->Parts()->rearWheel.Get() : nullptr;
    if (go && rear && rear->TouchingGround()) {
      // At 5 m/s the target is 3 degrees per step; rolling backwards makes it negative.
      target = (bike->Body() ? bike->Body()->Velocity().x : 0.0f) * GROUND_PEDALLING;
    } else if (go) {
      target = FREE_PEDALLING;
    }
  } else if (go) {
    target = PROPELLER_PEDALLING;
  }
  const bool hasEnergy = bike->Physics() && bike->Physics()->HasEnergy();
  return hasEnergy ? target : 0.0f;
}

void ChainWheel::FixedUpdate() {
  speedTarget = Target();
  // Closes a fifth of the gap per step: from rest toward 15 the speed goes 3, 5.4, and it fades
  // out when the target drops to 0.
  speed += (speedTarget - speed) * EASING;
  rotation += speed;
  GetTransform().SetLocalEulerAngles(engine::Vector3(rotation, 0.0f, 0.0f));
}

}  // namespace game
