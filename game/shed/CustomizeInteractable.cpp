/*
 * Opens the wardrobe screen through the base class and ties the screen's opacity to the camera's
 * flight.
 */
#include "game/shed/CustomizeInteractable.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/shed/ViewpointLink.h"

namespace game {

void CustomizeInteractable::Reflect(engine::TypeBuilder<CustomizeInteractable>& type) { type.Base<Interactable>(); }

void CustomizeInteractable::Update() {
  Interactable::Update();
  // Factor 0.25 maps to 0 and 0.75 to 1; FadeScreen clamps values outside.
  if (const ViewpointLink* link = viewpointLink.Get()) FadeScreen(2.0f * link->Factor() - 0.5f);
}

void CustomizeInteractable::Interact() {
  if (HasScreenAndViewpoint()) Interactable::Interact();
}

}  // namespace game
