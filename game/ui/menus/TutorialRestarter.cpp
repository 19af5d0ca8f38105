/*
 * Shows the stored tutorial progress as a status text and enables the restart button to match.
 * Init reads the progress afresh each time, so it serves both the start and the refresh after a
 * restart.
 */
#include "game/ui/menus/TutorialRestarter.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/core/Constants.h"
#include "game/core/Enums.h"
#include "game/progress/PrefsManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/common/LocalizedText.h"
#include "game/ui/common/UIButton.h"

namespace game {

void TutorialRestarter::Reflect(engine::TypeBuilder<TutorialRestarter>& type) {
  type.Field("restartBtn", &TutorialRestarter::restartBtn)
      .Field("tutorialStatusTxt", &TutorialRestarter::tutorialStatusTxt);
}

void TutorialRestarter::Start() { Init(); }

const std::string& TutorialRestarter::StatusKey(int completedIndex) {
  // Reaching the Flight step or going past it counts as done; 0 is ready, and the steps in between
  // are in progress.
  if (completedIndex >= static_cast<int>(Enums::TutorialStepID::Flight)) return Constants::LOC_KEY_DONE;
  if (completedIndex == 0) return Constants::LOC_KEY_READY;
  return Constants::LOC_KEY_IN_PROGRESS;
}

void TutorialRestarter::Init() {
  const int completed = PrefsManager::GetInt(Constants::KEY_COMPLETED_TUT_INDEX);
  if (LocalizedText* status = tutorialStatusTxt.Get()) status->Init(StatusKey(completed));
  if (UIButton* button = restartBtn.Get()) button->SetInteractable(completed > 0);
}

void TutorialRestarter::RestartTutorial() {
  TutorialManager::ForgetProgress();
  // Runs after the progress is forgotten, since it reads the stored index again.
  Init();
}

}  // namespace game
