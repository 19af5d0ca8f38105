/*
 * Builds the language list when the component starts and keeps it in step with the chosen locale.
 * Start instantiates one template item per available locale, subscribes the item's button to
 * SetLanguage with that locale and position, and marks the item of the current locale. SetLanguage
 * applies and saves the choice, then moves the mark between items by means of localeIndex.
 * OnDestroy takes the click subscriptions back, because their handlers capture this.
 */
#include "game/ui/menus/LocalizationsChanger.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Constants.h"
#include "game/progress/PrefsManager.h"
#include "game/ui/common/UIButton.h"
#include "game/ui/menus/LocalizedButton.h"

namespace game {

void LocalizationsChanger::Reflect(engine::TypeBuilder<LocalizationsChanger>& type) {
  type.Field("content", &LocalizationsChanger::content)
      .Field("localizationItemPrefab", &LocalizationsChanger::localizationItemPrefab);
}

void LocalizationsChanger::Start() {
  const engine::Prefab* prefab = localizationItemPrefab.Get();
  engine::RectTransform* parent = content.Get();
  if (!prefab || !parent) {
    engine::Log::Warning(GetSceneObject().Path() + ": LocalizationsChanger needs its content and its item template");
    return;
  }
  engine::Localization& localization = engine::Localization::Current();
  // Copies: the buttons keep the locale they choose even if the service reloads its tables.
  const std::vector<engine::Locale> locales = localization.AvailableLocales();
  const engine::Locale* selected = localization.SelectedLocale();
  langButtons.reserve(locales.size());
  // A pass either adds an entry to langButtons or ends the loop, so an entry's position there
  // equals its locale's index. SetLanguage depends on this match.
  for (size_t index = 0; index < locales.size(); ++index) {
    const engine::Locale& locale = locales[index];
    engine::SceneObject* item = engine::Instantiate(*prefab, &parent->GetSceneObject());
    LocalizedButton* entry = item ? item->GetComponent<LocalizedButton>() : nullptr;
    UIButton* choice = item ? item->GetComponent<UIButton>() : nullptr;
    if (!entry || !choice) {
      engine::Log::Warning(fmt::format("{}: the language item template needs a LocalizedButton and a UIButton",
                                       GetSceneObject().Path()));
      return;
    }
    entry->Init(Constants::LOC_KEY_LANGUAGE + locale.code);
    if (engine::Button* button = entry->Btn.Get()) {
      const int position = static_cast<int>(index);
      clickTokens.emplace_back(button,
                               button->onClick.Subscribe([this, locale, position] { SetLanguage(locale, position); }));
    }
    const bool isSelected = selected && *selected == locale;
    choice->SetSelected(isSelected);
    langButtons.emplace_back(choice);
    if (isSelected) localeIndex = static_cast<int>(index);
  }
}

void LocalizationsChanger::OnDestroy() {
  // A button may be gone before this component is, so each reference is resolved again and an
  // empty one is skipped.
  for (auto& [button, token] : clickTokens)
    if (engine::Button* live = button.Get()) live->onClick.Unsubscribe(token);
  clickTokens.clear();
}

UIButton* LocalizationsChanger::ButtonAt(int index) const {
  // The sign is tested before the cast, since -1 would turn into a huge size_t.
  if (index < 0 || index >= static_cast<int>(langButtons.size())) return nullptr;
  return langButtons[static_cast<size_t>(index)].Get();
}

void LocalizationsChanger::SetLanguage(const engine::Locale& locale, int newLocaleIndex) {
  engine::Localization::Current().SetSelectedLocale(locale.code);
  PrefsManager::SaveLocalization(locale);
  // Unmarking comes before marking so that choosing the current language again leaves it marked:
  // with 2 as both old and new index, item 2 goes off and then on.
  if (UIButton* previous = ButtonAt(localeIndex)) previous->SetSelected(false);
  if (UIButton* chosen = ButtonAt(newLocaleIndex)) chosen->SetSelected(true);
  localeIndex = newLocaleIndex;
}

}  // namespace game
