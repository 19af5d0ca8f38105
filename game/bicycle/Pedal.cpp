/*
 * Re-aims the pedal every frame from the bicycle's axes, which cancels the crank's turning; LookAt
 * takes a point, hence the added position.
 */
#include "game/bicycle/Pedal.h"

#include "engine/core/Transform.h"
#include "game/bicycle/Bicycle.h"

namespace game {

void Pedal::Update() {
  const Bicycle* bike = Bike();
  if (!bike) return;
  const engine::Transform& frame = bike->GetTransform();
  engine::Transform& own = GetTransform();
  own.LookAt(own.Position() + frame.Up(), -frame.Right());
}

}  // namespace game
