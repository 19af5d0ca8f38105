/*
 * Handles a tap on the shed's door: the base class enters interaction mode, the door and its sound
 * start, and a routine loads the flight scene after a delay.
 */
#include "game/shed/ExitInteractable.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/flow/GameManager.h"
#include "game/shed/ShedDoor.h"
#include "game/shed/ShedInputManager.h"

namespace game {
void ExitInteractable::Reflect(engine::TypeBuilder<ExitInteractable>& type) {
  type.Base<Interactable>().Field("doorSound", &ExitInteractable::doorSound).Field("door", &ExitInteractable::door);
}

void ExitInteractable::Interact() {
  const ShedInputManager* input = ShedInputManager::Instance();
  if (!input) {
    Interactable::Interact();  // logs the missing manager
    return;
  }
  // The base makes this check too but does not report the outcome, so without it here a tap made
  // while an object is in use would still open the door and start another load.
  if (input->IsUsingInteractable()) return;
  Interactable::Interact();
  if (ShedDoor* shedDoor = door.Get()) shedDoor->Open();
  if (engine::AudioSource* sound = doorSound.Get()) sound->Play();
  StartRoutine(LoadGameplaySceneLater());
}

engine::Routine ExitInteractable::LoadGameplaySceneLater() {
  co_await engine::WaitForSeconds(LOAD_DELAY);
  GameManager* manager = GameManager::Instance();
  if (!manager) {
    engine::Log::Warning("ExitInteractable finds no GameManager; the flight scene is not loaded");
    co_return;
  }
  manager->GoToGameplayScene();
}

}  // namespace game
