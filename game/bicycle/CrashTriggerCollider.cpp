/*
 * Turns a sensor's contact into a crash: the bicycle crashes, the rider lets go of the handles,
 * the loose parts come off and the attempt ends.
 */
#include "game/bicycle/CrashTriggerCollider.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleParts.h"
#include "game/progress/BicycleRecords.h"
#include "game/rider/BicycleRider.h"

namespace game {

void CrashTriggerCollider::Reflect(engine::TypeBuilder<CrashTriggerCollider>& type) {
  type.Field("Bike", &CrashTriggerCollider::Bike);
}

void CrashTriggerCollider::OnTriggerEnter(engine::Collider& other) {
  (void)other;
  Bicycle* bike = Bike.Get();
  if (!bike || !bike->CanCrash()) return;
  const BicycleRecords* records = bike->Records();
  if (!records || records->LevelTime() <= GRACE_SECONDS) return;
  // Each effect tests its own state first, so a later contact does not repeat what is already
  // done, such as the crash sound.
  if (!bike->Crashed()) bike->Crash();
  if (BicycleRider* rider = bike->Rider(); rider && rider->HoldingHandles()) rider->SetHandleHolding(false);
  if (BicycleParts* parts = bike->Parts(); parts && parts->DetachablePartsConnected())
    parts->SetDetachablePartsConnected(false);
  if (!bike->AttemptEnded()) bike->EndAttemptByCrashing();
}

}  // namespace game
