/*
 * Turns a button's click into one call on the customization screen, picked by the action stored in
 * the scene. Awake settles which screen that is, and Click looks the reference up again on each
 * press.
 */
#include "game/shed/CustomizationCanvasControl.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/shed/CustomizationCanvas.h"

namespace game {

void CustomizationCanvasControl::Reflect(engine::TypeBuilder<CustomizationCanvasControl>& type) {
  type.Field("action", &CustomizationCanvasControl::action, CustomizationAction::Save)
      .Field("canvas", &CustomizationCanvasControl::canvas);
}

void CustomizationCanvasControl::Awake() {
  // A canvas wired in the scene wins over the search through the parents.
  if (!canvas) canvas = GetSceneObject().GetComponentInParent<CustomizationCanvas>();
  ButtonBinding::Awake();
}

void CustomizationCanvasControl::Click() {
  CustomizationCanvas* screen = canvas.Get();
  // Without a screen the click does nothing.
  if (!screen) return;
  switch (action) {
    case CustomizationAction::PrevOutfit: screen->PrevOutfit(); break;
    case CustomizationAction::NextOutfit: screen->NextOutfit(); break;
    case CustomizationAction::PrevScarf: screen->PrevScarf(); break;
    case CustomizationAction::NextScarf: screen->NextScarf(); break;
    case CustomizationAction::Save: screen->Save(); break;
  }
}

}  // namespace game
