/*
 * Counts the pointers pressing and hovering over the button and derives its tint from those
 * counts. Pointer events change the counts and apply the tint at once; Update applies it again,
 * which picks up changes that come without an event, such as a canvas group switched off.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& type) {
  type.Field("interactable", &Button::interactable, true)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor, Color(1.0f))
      .Field("highlightedColor", &Button::highlightedColor, Color(0.96f, 0.96f, 0.96f, 1.0f))
      .Field("pressedColor", &Button::pressedColor, Color(0.78f, 0.78f, 0.78f, 1.0f))
      .Field("disabledColor", &Button::disabledColor, Color(0.78f, 0.78f, 0.78f, 0.5f));
}

bool Button::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // The walk starts at the button's own object, so a group beside the button counts too.
  for (const SceneObject* object = &GetSceneObject(); object; object = object->Parent()) {
    for (const CanvasGroup* group : object->GetComponents<CanvasGroup>()) {
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

Color Button::StateColor() const {
  // The order ranks the states: disabled hides pressed, and pressed hides highlighted.
  if (!IsInteractable()) return disabledColor;
  if (pressCount > 0) return pressedColor;
  if (hoverCount > 0) return highlightedColor;
  return normalColor;
}

Graphic* Button::Target() const {
  if (Graphic* graphic = targetGraphic.Get()) return graphic;
  return GetComponent<Graphic>();
}

void Button::ApplyTint() {
  if (Graphic* graphic = Target()) graphic->SetTint(StateColor());
}

void Button::Update() { ApplyTint(); }

void Button::OnDisable() {
  // Without this, a press held while the button is disabled would still show once it is enabled
  // again.
  pressCount = 0;
  hoverCount = 0;
  ApplyTint();
}

void Button::OnPointerDown(PointerEventData& eventData) {
  (void)eventData;
  if (!IsInteractable()) return;
  ++pressCount;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData& eventData) {
  (void)eventData;
  // A press made while not interactable was not counted, so its release may find zero here.
  if (pressCount > 0) --pressCount;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  (void)eventData;
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData& eventData) {
  (void)eventData;
  // Counted even while not interactable, so the highlight shows as soon as the button becomes
  // usable under a resting pointer.
  ++hoverCount;
  ApplyTint();
}

void Button::OnPointerExit(PointerEventData& eventData) {
  (void)eventData;
  if (hoverCount > 0) --hoverCount;
  ApplyTint();
}

}  // namespace engine
