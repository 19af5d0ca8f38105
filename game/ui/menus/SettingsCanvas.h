#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/ui/common/MenuCanvas.h"

namespace engine {
class Text;
}

namespace game {

// The shed's settings screen, opened at the settings object: sound, graphics quality, language, the
// tutorial's status with its restart, and the game's version.
class SettingsCanvas : public MenuCanvas {
 public:
  static constexpr const char* VERSION_PREFIX = "v";

  engine::Ref<engine::Text> appVersionTxt;

  static void Reflect(engine::TypeBuilder<SettingsCanvas>& type);
  std::string TypeName() const override { return "SettingsCanvas"; }

  void Start() override;

  // The version the build was made as ("0.1.0").
  static std::string ApplicationVersion();
};

}  // namespace game
