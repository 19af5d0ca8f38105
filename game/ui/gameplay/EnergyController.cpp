/*
 * Copies the rider's energy into the bar's fill each frame. While the image, the bicycle or its
 * physics is missing, the fill keeps the last amount it was given.
 */
#include "game/ui/gameplay/EnergyController.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Image.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicyclePhysics.h"

namespace game {

void EnergyController::Reflect(engine::TypeBuilder<EnergyController>& type) {
  type.Field("energyFill", &EnergyController::energyFill);
}

void EnergyController::Update() {
  engine::Image* fill = energyFill.Get();
  const Bicycle* bike = Bicycle::Instance();
  const BicyclePhysics* physics = bike ? bike->Physics() : nullptr;
  if (fill && physics) fill->SetFillAmount(physics->Energy());
}

}  // namespace game
