#include "game/progress/AI_GameEnd.h"

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/progress/Havrel.h"

namespace game {

void AI_GameEnd::Awake() {
  bike = GetSceneObject().GetComponent<Bicycle>();
  if (!bike) return;
  bike->SetPropulsionMode(Enums::PropulsionMode::BikeWheel);
  SetGoForward(true);
}

void AI_GameEnd::SetGoForward(bool value) {
  // The controls are disabled once the attempt has ended, so nothing but this autopilot writes them.
  if (BicycleControls* controls = bike ? bike->Controls() : nullptr; controls && controls->GoForward() != value)
    controls->OverrideGoForward(value);
}

void AI_GameEnd::FixedUpdate() {
  Bicycle* own = bike.Get();
  if (!own) return;
  // Without an aeroplane there is nowhere to stop: the bicycle rides on at the held speed.
  const Havrel* target = havrel.Get();
  if (target && own->GetTransform().Position().x > target->GetTransform().Position().x - STOP_DISTANCE) {
    if (!stopTriggered) {
      SetGoForward(false);
      stopTriggered = true;
      onBicycleStopped.Invoke();
    }
    if (engine::RigidBody* body = own->Body()) body->SetVelocity(body->Velocity() * STOP_DAMPING);
    return;
  }
  const BicyclePhysics* physics = own->Physics();
  SetGoForward(!physics || physics->ForwardSpeed() <= HOLD_SPEED);
}

}  // namespace game
