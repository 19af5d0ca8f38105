/*
 * Advances the opening in physics steps and shows it, eased, as a world rotation in each frame.
 */
#include "game/shed/ShedDoor.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/core/FunctionLibrary.h"

namespace game {

void ShedDoor::Reflect(engine::TypeBuilder<ShedDoor>& type) {
  type.Field("opening", &ShedDoor::opening, false).Field("openFactor", &ShedDoor::openFactor, 0.0f);
}

void ShedDoor::FixedUpdate() {
  if (opening && openFactor < 1.0f) openFactor = FunctionLibrary::ClampedLinearMovement(openFactor, 1.0f, OPEN_SPEED);
}

void ShedDoor::Update() {
  // Until Open is called the door keeps the rotation it was authored with.
  if (!opening) return;
  // Halfway through the eased curve, at 0.5, the yaw is 6 degrees.
  GetTransform().SetEulerAngles(
      engine::Vector3(HINGE_PITCH, OPEN_ANGLE * FunctionLibrary::EaseCurveMapping(openFactor, 1.0f), 0.0f));
}

}  // namespace game
