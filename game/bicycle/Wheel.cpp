/*
 * Turns the trigger callbacks of one physics step into a ground contact that holds for the whole
 * next step, and picks the model's spin from it. The callbacks only set a latch; FixedUpdate
 * consumes it first, raises the landing event when contact begins, and then spins, so the spin
 * uses the contact just settled. Contact is updated even when the detachable parts are not
 * connected, but the spin is not.
 */
#include "game/bicycle/Wheel.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/world/TerrainManager.h"

namespace game {

void Wheel::Reflect(engine::TypeBuilder<Wheel>& type) {
  type.Field("wheelType", &Wheel::wheelType, Enums::WheelType::Rear).Field("physicalWheel", &Wheel::physicalWheel);
}

float Wheel::GetWheelHeight() const {
  const TerrainManager* terrain = TerrainManager::Instance();
  if (!terrain) return 0.0f;
  const engine::Vector3 position = GetTransform().Position();
  return position.y - terrain->GetHeightAtPosition(position.x, position.z);
}

void Wheel::FixedUpdate() {
  UpdateContact();
  const Bicycle* bike = Bike();
  if (bike && bike->Parts() && bike->Parts()->DetachablePartsConnected()) Spin();
}

void Wheel::OnTriggerEnter(engine::Collider& other) {
  (void)other;
  touchingGroundVolatile = true;
}

void Wheel::OnTriggerStay(engine::Collider& other) {
  (void)other;
  touchingGroundVolatile = true;
}

void Wheel::UpdateContact() {
  touchingGround = touchingGroundVolatile;
  // Cleared every step because no exit callback is handled: a step without an enter or a stay
  // leaves it false, which ends the contact.
  touchingGroundVolatile = false;
  const bool began = touchingGround && !lastTouchingGround;
  lastTouchingGround = touchingGround;
  if (began) landedOnGround.Invoke();
}

// Relies on FixedUpdate having found a bicycle, so Bike() is not tested again.
void Wheel::Spin() {
  const Bicycle* bike = Bike();
  const float velocityX = bike->Body() ? bike->Body()->Velocity().x : 0.0f;
  const BicycleControls* controls = bike->Controls();
  const bool pedalling = wheelType == Enums::WheelType::Rear &&
                         bike->PropulsionMode() == Enums::PropulsionMode::BikeWheel && controls &&
                         controls->GoForward() && bike->Physics() && bike->Physics()->HasEnergy();
  if (touchingGround) {
    // Ground contact outranks pedalling. At 10 m/s this gives 65 degrees per step; rolling
    // backwards gives a negative speed.
    speed = velocityX * ROLLING_SPIN;
  } else if (pedalling) {
    speed = FREE_SPIN;
  } else {
    // From 150, the wheel takes 600 steps to stop. A negative speed jumps to 0 in the first
    // undriven airborne step.
    speed = std::max(speed - SPIN_DECAY, 0.0f);
  }
  if (engine::SceneObject* model = physicalWheel.Get())
    model->GetTransform().Rotate(engine::Vector3(1.0f, 0.0f, 0.0f), speed, engine::Space::Self);
}

}  // namespace game
