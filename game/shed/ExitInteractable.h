#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/shed/Interactable.h"

namespace game {

class ShedDoor;

// The shed's door: a tap swings it open and starts a flight attempt a moment later. It never leaves
// interaction mode, as the flight scene replaces the shed.
class ExitInteractable : public Interactable {
 public:
  // Seconds between the tap and the flight scene's load.
  static constexpr float LOAD_DELAY = 0.7f;

  engine::Ref<engine::AudioSource> doorSound;
  engine::Ref<ShedDoor> door;

  static void Reflect(engine::TypeBuilder<ExitInteractable>& type);
  std::string TypeName() const override { return "ExitInteractable"; }

  void Interact() override;

 private:
  engine::Routine LoadGameplaySceneLater();
};

}  // namespace game
