#pragma once
#include "game/shed/Interactable.h"

namespace game {

// The rider's wardrobe corner: opens the customization screen, which fades in between a quarter and three
// quarters of the camera's flight.
class CustomizeInteractable : public Interactable {
 public:
  static void Reflect(engine::TypeBuilder<CustomizeInteractable>& type);
  std::string TypeName() const override { return "CustomizeInteractable"; }

  void Update() override;
  // Opens nothing (with a message) while the object has no screen or viewpoint.
  void Interact() override;
};

}  // namespace game
