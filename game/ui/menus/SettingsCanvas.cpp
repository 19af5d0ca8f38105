/*
 * Shows the build's version on the settings screen when it starts, if the text field is assigned.
 */
#include "game/ui/menus/SettingsCanvas.h"

#include <fmt/format.h>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace game {

void SettingsCanvas::Reflect(engine::TypeBuilder<SettingsCanvas>& type) {
  type.Base<MenuCanvas>().Field("appVersionTxt", &SettingsCanvas::appVersionTxt);
}

std::string SettingsCanvas::ApplicationVersion() { return PEDALWING_VERSION; }

void SettingsCanvas::Start() {
  // With the version "0.1.0" the text reads "v0.1.0".
  if (engine::Text* text = appVersionTxt.Get())
    text->SetText(fmt::format("{}{}", VERSION_PREFIX, ApplicationVersion()));
}

}  // namespace game
