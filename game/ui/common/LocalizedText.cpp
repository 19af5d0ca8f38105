/*
 * Links a localized string to a text widget: Init changes which entry the string refers to, and
 * the subscription made in Awake carries each new string to the widget.
 */
#include "game/ui/common/LocalizedText.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"

namespace game {

void LocalizedText::Reflect(engine::TypeBuilder<LocalizedText>& type) {
  type.Field("txt", &LocalizedText::txt).Field("localizedString", &LocalizedText::localizedString);
}

void LocalizedText::Init(const std::string& txtKey) {
  localizedString.SetReference(Constants::LOCALIZATION_TABLE, txtKey);
}

void LocalizedText::InitSmart(const std::string& txtKey, const std::vector<std::string>& values) {
  Init(txtKey);
  // A count that does not match is only warned about: with three values for two variables the
  // third is dropped, and with one value the second variable keeps what it had.
  const size_t variables = localizedString.Variables().size();
  if (values.size() != variables) {
    engine::Log::Warning(fmt::format(
        "LocalizedText on \"{}\": {} values for the {} variables of \"{}\"; {}", GetSceneObject().Name(), values.size(),
        variables, txtKey,
        values.size() > variables ? "the extra values are left out" : "the other variables keep their values"));
  }
  localizedString.SetVariableValues(values);
}

void LocalizedText::ValueChanged(const std::string& value) {
  if (engine::Text* text = txt.Get()) text->SetText(value);
}

void LocalizedText::Awake() {
  // A widget set in content wins. It is settled before subscribing, so that strings find it from
  // the first one on.
  if (!txt) txt = GetComponent<engine::Text>();
  if (!txt) {
    engine::Log::Warning(
        fmt::format("LocalizedText on \"{}\" has no Text to show its string in", GetSceneObject().Name()));
  }
  subscription = localizedString.SubscribeStringChanged([this](const std::string& value) { ValueChanged(value); });
}

void LocalizedText::OnDestroy() {
  // The handler captures this, so it must not outlast the component. Without an Awake there is no
  // token and nothing to undo.
  if (subscription) localizedString.UnsubscribeStringChanged(*subscription);
  subscription.reset();
}

}  // namespace game
