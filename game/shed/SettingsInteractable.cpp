/*
 * Ties the settings screen's fade to the viewpoint link's factor and refuses to interact without
 * both a screen and a viewpoint.
 */
#include "game/shed/SettingsInteractable.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/shed/ViewpointLink.h"

namespace game {

void SettingsInteractable::Reflect(engine::TypeBuilder<SettingsInteractable>& type) { type.Base<Interactable>(); }

void SettingsInteractable::Update() {
  Interactable::Update();
  // A factor of 0.25 requests 0.5, and 0.5 already requests 1.
  if (const ViewpointLink* link = viewpointLink.Get()) FadeScreen(2.0f * link->Factor());
}

void SettingsInteractable::Interact() {
  if (HasScreenAndViewpoint()) Interactable::Interact();
}

}  // namespace game
