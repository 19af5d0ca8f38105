/*
 * Asks for privacy consent and passes the answer on. Awake ties the two buttons to the public
 * methods, and accepting stores the consent, enables analytics collection, notifies the listener
 * and closes the dialog, in that order. Opening the policy stores nothing and leaves the dialog
 * up.
 */
#include "game/ui/menus/GdprModal.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Device.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/services/AnalyticsService.h"
#include "engine/ui/Button.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/services/AnalyticsController.h"
#include "game/ui/menus/SO_DeploymentSettings.h"

namespace game {

void GdprModal::Reflect(engine::TypeBuilder<GdprModal>& type) {
  type.Field("privacyBtn", &GdprModal::privacyBtn)
      .Field("acceptBtn", &GdprModal::acceptBtn)
      .Field("deployment", &GdprModal::deployment);
}

void GdprModal::Awake() {
  if (engine::Button* button = privacyBtn.Get())
    privacyToken = button->onClick.Subscribe([this] { OpenPrivacyPolicy(); });
  if (engine::Button* button = acceptBtn.Get())
    acceptToken = button->onClick.Subscribe([this] { AcceptPrivacyPolicy(); });
  bound = true;
}

void GdprModal::OnDestroy() {
  // Before Awake has run, the tokens are still their initial 0 and belong to no subscription of
  // this dialog.
  if (!bound) return;
  if (engine::Button* button = privacyBtn.Get()) button->onClick.Unsubscribe(privacyToken);
  if (engine::Button* button = acceptBtn.Get()) button->onClick.Unsubscribe(acceptToken);
}

void GdprModal::Show(bool state) { GetSceneObject().SetActive(state); }

void GdprModal::Close() { GetSceneObject().SetActive(false); }

void GdprModal::OpenPrivacyPolicy() {
  const SO_DeploymentSettings* settings = deployment.Get();
  if (!settings) {
    engine::Log::Warning(GetSceneObject().Path() +
                         ": GdprModal has no deployment settings to take the privacy policy's address from");
    return;
  }
  engine::Device::OpenUrl(settings->privacyPolicyUrl);
}

void GdprModal::AcceptPrivacyPolicy() {
  // Stored before OnAccepted is raised, so a listener that reads the flag already finds the
  // consent given.
  PrefsManager::SaveBool(Constants::KEY_PRIVACY, true);
  // Not ready yet: the controller switches collection on from the stored flag once its check answers.
  if (engine::AnalyticsService* analytics = AnalyticsController::App()) analytics->SetCollectionEnabled(true);
  // The listener runs while the dialog is still active; with none set, accepting just closes it.
  if (OnAccepted) OnAccepted();
  Close();
}

}  // namespace game
