/*
 * Does all its work on waking: wheel propulsion, then a forced go. Without a Bicycle on its own
 * object it does nothing.
 */
#include "game/bicycle/AI_AttemptLanded.h"

#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"

namespace game {

void AI_AttemptLanded::Awake() {
  bike = GetSceneObject().GetComponent<Bicycle>();
  Bicycle* own = bike.Get();
  if (!own) return;
  own->SetPropulsionMode(Enums::PropulsionMode::BikeWheel);
  if (BicycleControls* controls = own->Controls()) controls->OverrideGoForward(true);
}

}  // namespace game
