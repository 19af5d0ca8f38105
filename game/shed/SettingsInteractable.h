#pragma once
#include "game/shed/Interactable.h"

namespace game {

// The settings object: opens the settings screen, which is opaque by half the camera's flight.
class SettingsInteractable : public Interactable {
 public:
  static void Reflect(engine::TypeBuilder<SettingsInteractable>& type);
  std::string TypeName() const override { return "SettingsInteractable"; }

  void Update() override;
  // Opens nothing (with a message) while the object has no screen or viewpoint.
  void Interact() override;
};

}  // namespace game
