/*
 * Gives menu screens one place to switch their canvas on and off and to set the canvas group's
 * input and opacity. Each of these setters fetches its component on demand and only logs a warning
 * if it is absent.
 */
#include "game/ui/common/MenuCanvas.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/shed/Interactable.h"

namespace game {

void MenuCanvas::Reflect(engine::TypeBuilder<MenuCanvas>& type) {
  type.Field("IgnoreVisibility", &MenuCanvas::IgnoreVisibility, false).Field("interactable", &MenuCanvas::interactable);
}

void MenuCanvas::Awake() { TakeComponents(); }

// An interactable may reach the screen before the screen's own Awake ran (it sits earlier in the scene), so
// every operation makes sure the components were taken.
void MenuCanvas::TakeComponents() {
  // Looks up only what is still null, so repeated calls are cheap and a component found earlier is
  // kept.
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!canvas) canvas = GetComponent<engine::Canvas>();
}

void MenuCanvas::SetCanvasEnabled(bool value) {
  // Checked first, so a screen that manages its own visibility gets no warning about a missing
  // canvas either.
  if (IgnoreVisibility) return;
  TakeComponents();
  if (!canvas) {
    engine::Log::Warning(GetSceneObject().Path() + ": MenuCanvas has no Canvas on its object");
    return;
  }
  canvas->SetEnabled(value);
}

void MenuCanvas::Display() { SetCanvasEnabled(true); }

void MenuCanvas::Hide() { SetCanvasEnabled(false); }

void MenuCanvas::ExitCanvas() {
  Interactable* owner = interactable.Get();
  if (!owner) {
    engine::Log::Warning(GetSceneObject().Path() + ": MenuCanvas has no interactable to leave");
    return;
  }
  // Does not hide the canvas itself; leaving is up to the interactable.
  owner->ExitInteractionMode();
}

void MenuCanvas::SetInteractable(bool value) {
  TakeComponents();
  if (!canvasGroup) {
    engine::Log::Warning(GetSceneObject().Path() + ": MenuCanvas has no CanvasGroup on its object");
    return;
  }
  // Independent of opacity and visibility: a faded or hidden screen keeps this setting until it is
  // changed here.
  canvasGroup->interactable = value;
}

void MenuCanvas::SetAlpha(float value) {
  TakeComponents();
  if (!canvasGroup) {
    engine::Log::Warning(GetSceneObject().Path() + ": MenuCanvas has no CanvasGroup on its object");
    return;
  }
  canvasGroup->alpha = value;
}

}  // namespace game
