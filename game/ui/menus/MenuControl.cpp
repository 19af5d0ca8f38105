/*
 * Turns a click on a button into one call on the screen that contains it. Awake subscribes Click
 * to the Button on the same object, and Click searches up the hierarchy for the component its
 * action needs. The search is repeated at each click, so no reference to the screen is held in
 * between. If the search finds nothing, the click only logs a warning through Missing.
 */
#include "game/ui/menus/MenuControl.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/ui/common/MenuCanvas.h"
#include "game/ui/menus/GraphicsQualityChanger.h"
#include "game/ui/menus/IntroCanvas.h"
#include "game/ui/menus/TutorialRestarter.h"

namespace game {

void MenuControl::Reflect(engine::TypeBuilder<MenuControl>& type) {
  type.Field("action", &MenuControl::action, MenuAction::NextImage);
}

void MenuControl::Awake() {
  button = GetComponent<engine::Button>();
  if (engine::Button* own = button.Get()) {
    clickToken = own->onClick.Subscribe([this] { Click(); });
  } else {
    engine::Log::Warning(GetSceneObject().Path() + ": MenuControl has no Button on its object");
  }
}

void MenuControl::OnDestroy() {
  // An empty reference covers both a button already gone and one Awake never found, where
  // clickToken belongs to no subscription.
  if (engine::Button* own = button.Get()) own->onClick.Unsubscribe(clickToken);
  button.Reset();
}

void MenuControl::Missing(const char* kind) const {
  engine::Log::Warning(GetSceneObject().Path() + ": MenuControl finds no " + kind + " above its button");
}

void MenuControl::Click() {
  const engine::SceneObject& object = GetSceneObject();
  // There is no default branch, so a value outside MenuAction does nothing and logs nothing.
  switch (action) {
    case MenuAction::NextImage:
    case MenuAction::SkipIntro:
      if (IntroCanvas* intro = object.GetComponentInParent<IntroCanvas>()) {
        if (action == MenuAction::NextImage) intro->NextImage();
        else intro->SkipIntro();
      } else {
        Missing("IntroCanvas");
      }
      break;
    case MenuAction::SetLowQuality:
    case MenuAction::SetMediumQuality:
    case MenuAction::SetHighQuality:
      // The three quality actions share one search. The final else stands for SetHighQuality, so
      // another label added to this group would run it too unless it gets its own test.
      if (GraphicsQualityChanger* quality = object.GetComponentInParent<GraphicsQualityChanger>()) {
        if (action == MenuAction::SetLowQuality) quality->SetLowQuality();
        else if (action == MenuAction::SetMediumQuality) quality->SetMediumQuality();
        else quality->SetHighQuality();
      } else {
        Missing("GraphicsQualityChanger");
      }
      break;
    case MenuAction::RestartTutorial:
      if (TutorialRestarter* tutorial = object.GetComponentInParent<TutorialRestarter>()) tutorial->RestartTutorial();
      else Missing("TutorialRestarter");
      break;
    case MenuAction::ExitCanvas:
      if (MenuCanvas* screen = object.GetComponentInParent<MenuCanvas>()) screen->ExitCanvas();
      else Missing("MenuCanvas");
      break;
  }
}

}  // namespace game
