/*
 * Shows the prop on its hook as the opposite of the shed's flashlight state. Awake subscribes to
 * the input manager's toggle event, the handler updates the prop, and OnDestroy unsubscribes.
 */
#include "game/shed/FlashlightInteractable.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/shed/ShedInputManager.h"

namespace game {

void FlashlightInteractable::Reflect(engine::TypeBuilder<FlashlightInteractable>& type) {
  type.Base<Interactable>().Field("FlashlightObject", &FlashlightInteractable::FlashlightObject);
}

void FlashlightInteractable::Awake() {
  Interactable::Awake();
  ShedInputManager* manager = ShedInputManager::Instance();
  if (!manager) {
    engine::Log::Warning(GetSceneObject().Path() +
                         ": FlashlightInteractable woke before the ShedInputManager; the prop stays on its hook");
    return;
  }
  // Kept so that OnDestroy hands the token back to the manager that issued it.
  input = manager;
  toggledToken = manager->onFlashlightToggled.Subscribe([this] { OnFlashlightToggled(); });
}

void FlashlightInteractable::OnDestroy() {
  if (ShedInputManager* manager = input.Get()) manager->onFlashlightToggled.Unsubscribe(toggledToken);
}

void FlashlightInteractable::OnFlashlightToggled() {
  const ShedInputManager* manager = input.Get();
  engine::SceneObject* prop = FlashlightObject.Get();
  // The event carries no value, so the state is read from the manager; until the first toggle the
  // prop stays as the scene has it.
  if (manager && prop) prop->SetActive(!manager->FlashlightActive());
}

}  // namespace game
