/*
 * Springs the elevator angle towards the rider's lean in the fixed step and shows it in the
 * per-frame Update; rotation is the state they share.
 */
#include "game/bicycle/Elevators.h"

#include "engine/core/Transform.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleControls.h"
#include "game/core/FunctionLibrary.h"

namespace game {

void Elevators::FixedUpdate() {
  const Bicycle* bike = Bike();
  if (!bike) return;
  const bool boosting = bike->StandingBoost() || bike->ForwardBoost();
  // The lean is negated: a tilt of 1 gives a target of -1, shown as -13 degrees.
  const float target = boosting || !bike->Controls() ? 0.0f : -bike->Controls()->Tilt();
  rotation = FunctionLibrary::Spring(rotation, target, rotationVelocity, SPRING_MASS, SPRING_DAMPING);
}

void Elevators::Update() { GetTransform().SetLocalEulerAngles(engine::Vector3(rotation * DEFLECTION, 0.0f, 0.0f)); }

}  // namespace game
