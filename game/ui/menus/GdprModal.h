#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Button;
}

namespace game {

class SO_DeploymentSettings;

// The privacy consent dialog of the first run. Accepting is remembered at once (so it is never asked again)
// and switches the analytics service's collection on, which stays off until then; the other button opens the
// deployment's privacy policy in the system browser.
class GdprModal : public engine::Behaviour {
 public:
  // Raised on acceptance, before the dialog closes.
  std::function<void()> OnAccepted;
  engine::Ref<engine::Button> privacyBtn;
  engine::Ref<engine::Button> acceptBtn;
  // Where the privacy policy lives.
  engine::Ref<SO_DeploymentSettings> deployment;

  static void Reflect(engine::TypeBuilder<GdprModal>& type);
  std::string TypeName() const override { return "GdprModal"; }

  void Awake() override;
  void OnDestroy() override;

  void Show(bool state);
  void OpenPrivacyPolicy();
  void AcceptPrivacyPolicy();
  void Close();

 private:
  engine::Event<>::Token privacyToken = 0;
  engine::Event<>::Token acceptToken = 0;
  bool bound = false;
};

}  // namespace game
