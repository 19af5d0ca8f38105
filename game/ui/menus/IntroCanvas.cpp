/*
 * Runs the intro from the consent question through the comic's pages to the main menu. Start
 * either shows the comic or waits for the dialog, whose OnAccepted leads to ShowIntro. From then
 * on NextImage advances the current page, by timer if nothing else calls it, and a page that runs
 * out calls back into NextScreen. The last page, or SkipIntro, ends in GoToMainMenu.
 */
#include "game/ui/menus/IntroCanvas.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/core/Constants.h"
#include "game/flow/GameManager.h"
#include "game/flow/StartupFlow.h"
#include "game/progress/PrefsManager.h"
#include "game/ui/menus/ComicsScreen.h"
#include "game/ui/menus/GdprModal.h"

namespace game {
namespace {

void GoToMainMenu() {
  GameManager* manager = GameManager::Instance();
  if (!manager) {
    engine::Log::Error("IntroCanvas: no GameManager to go to the shed with");
    return;
  }
  manager->GoToMainMenuScene();
}

}  // namespace

void IntroCanvas::Reflect(engine::TypeBuilder<IntroCanvas>& type) {
  type.Field("nextBtn", &IntroCanvas::nextBtn)
      .Field("skipBtn", &IntroCanvas::skipBtn)
      .Field("gdprPopup", &IntroCanvas::gdprPopup);
}

void IntroCanvas::SetObjectActive(const engine::Ref<engine::SceneObject>& object, bool state) {
  if (engine::SceneObject* target = object.Get()) target->SetActive(state);
}

void IntroCanvas::Awake() {
  // Straight on to a given scene: nothing of the intro (its camera and its fade included) may stand in the way.
  if (StartupFlow::GoesStraightOn()) {
    GetSceneObject().SetActive(false);
    return;
  }
  for (ComicsScreen* screen : GetSceneObject().GetComponentsInChildren<ComicsScreen>(true)) {
    screens.emplace_back(screen);
    // Set before any page is shown, because this callback is the only way a finished page moves
    // the intro on.
    screen->OnFinished = [this] { NextScreen(); };
    screen->Show(false);
  }
  if (GdprModal* popup = gdprPopup.Get()) popup->OnAccepted = [this] { ShowIntro(); };
}

void IntroCanvas::Start() {
  if (PrefsManager::GetBool(Constants::KEY_PRIVACY)) {
    if (GdprModal* popup = gdprPopup.Get()) popup->Show(false);
    ShowIntro();
    return;
  }
  // Hiding the next button also holds the comic: Update advances only while that button is active,
  // so no panel passes behind the dialog.
  SetObjectActive(nextBtn, false);
  SetObjectActive(skipBtn, false);
  if (GdprModal* popup = gdprPopup.Get()) {
    popup->Show(true);
  } else {
    engine::Log::Error("IntroCanvas: no consent dialog to ask the player with; the intro cannot start");
  }
}

void IntroCanvas::ShowIntro() {
  SetObjectActive(nextBtn, true);
  // Skipping is offered only if the stored flag says the intro was seen to its end; NextScreen
  // writes it after the last page.
  SetObjectActive(skipBtn, PrefsManager::GetBool(Constants::KEY_INTRO_SHOWN));
  if (ComicsScreen* first = CurrentScreen()) first->Show(true);
  SetTimer();
}

void IntroCanvas::Update() {
  const engine::SceneObject* next = nextBtn.Get();
  if (next && next->ActiveSelf() && engine::Time::GameTime() > nextImageTimer) NextImage();
}

ComicsScreen* IntroCanvas::CurrentScreen() const {
  if (screenIndex < 0 || screenIndex >= static_cast<int>(screens.size())) return nullptr;
  return screens[static_cast<size_t>(screenIndex)].Get();
}

void IntroCanvas::NextImage() {
  if (ComicsScreen* screen = CurrentScreen()) {
    screen->NextImage();
  } else {
    // A comic without pages is over at once.
    NextScreen();
  }
  // Restarting the wait after every advance gives the new panel its full time, even if the call
  // came before the timer ran out.
  SetTimer();
}

void IntroCanvas::SetTimer() { nextImageTimer = engine::Time::GameTime() + NEXT_IMAGE_WAIT_TIME; }

void IntroCanvas::NextScreen() {
  // With three pages the index goes 0, 1, 2; at 2 the test 3 < 3 fails and the intro ends. With no
  // pages 1 < 0 fails at once.
  if (screenIndex + 1 < static_cast<int>(screens.size())) {
    if (ComicsScreen* current = CurrentScreen()) current->Show(false);
    ++screenIndex;
    if (ComicsScreen* next = CurrentScreen()) next->Show(true);
    return;
  }
  PrefsManager::SaveInt(Constants::KEY_INTRO_SHOWN, 1);
  GoToMainMenu();
}

// Leaves the stored flag alone, since skipping is not the same as reaching the end.
void IntroCanvas::SkipIntro() { GoToMainMenu(); }

}  // namespace game
