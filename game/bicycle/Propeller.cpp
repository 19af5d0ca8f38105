/*
 * Moves a spin speed, in degrees per fixed step, towards a target and turns the object by it.
 * Start subscribes to the bicycle's reset event to zero the speed, and OnDestroy must undo that
 * because the handler captures this.
 */
#include "game/bicycle/Propeller.h"

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/BicyclePhysics.h"

namespace game {

void Propeller::Reflect(engine::TypeBuilder<Propeller>& type) {
  type.Field("rotationSpeed", &Propeller::rotationSpeed, 1.0f);
}

void Propeller::Start() {
  Bicycle* bike = Bike();
  if (!bike) return;
  subscribedTo = bike;
  resetToken = bike->onBikeReset.Subscribe([this] { speed = 0.0f; });
}

void Propeller::OnDestroy() {
  if (Bicycle* bike = subscribedTo.Get()) bike->onBikeReset.Unsubscribe(resetToken);
}

void Propeller::FixedUpdate() {
  const Bicycle* bike = Bike();
  if (!bike || !bike->Parts() || !bike->Parts()->DetachablePartsConnected()) return;
  const bool pushing = bike->PropulsionMode() == Enums::PropulsionMode::Propeller && bike->Controls() &&
                       bike->Controls()->GoForward() && bike->Physics() && bike->Physics()->HasEnergy();
  const float target = pushing ? POWERED_SPEED : (bike->Body() ? bike->Body()->Velocity().x : 0.0f) * WINDMILL;
  speedTarget = target;
  if (target >= speed) {
    // Each step closes a fifth of the gap: from 0 towards 75 the speed goes 15, 27, 36.6.
    speed += (target - speed) * SPIN_UP;
  } else {
    // The loss is constant, so coming down from 75 to a target of 0 takes about 500 steps.
    speed -= WIND_DOWN;
  }
  GetTransform().Rotate(engine::Vector3(0.0f, 1.0f, 0.0f), speed * rotationSpeed, engine::Space::Self);
}

}  // namespace game
