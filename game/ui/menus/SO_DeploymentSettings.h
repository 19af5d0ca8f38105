#pragma once
#include <string>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// What one deployment of the game sets for itself, kept apart from the code: the address of the privacy
// policy the consent dialog links to (a plain https web address, checked when the content loads).
class SO_DeploymentSettings : public engine::DataAsset {
 public:
  std::string privacyPolicyUrl;

  static void Reflect(engine::TypeBuilder<SO_DeploymentSettings>& type);
  void OnLoaded(engine::LoadReport& report) override;
};

}  // namespace game
