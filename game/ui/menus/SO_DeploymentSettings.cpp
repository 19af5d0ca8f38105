#include "game/ui/menus/SO_DeploymentSettings.h"

#include "engine/platform/Device.h"
#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {

void SO_DeploymentSettings::Reflect(engine::TypeBuilder<SO_DeploymentSettings>& type) {
  type.Field("privacyPolicyUrl", &SO_DeploymentSettings::privacyPolicyUrl);
}

void SO_DeploymentSettings::OnLoaded(engine::LoadReport& report) {
  // Refused here rather than when a player taps the link: a deployment must not ship without its policy.
  if (!engine::Device::IsAcceptableUrl(privacyPolicyUrl))
    report.Fail("privacyPolicyUrl", "not a plain https address the system browser can be given");
}

}  // namespace game
