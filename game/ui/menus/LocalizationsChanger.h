#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Button;
class Prefab;
class RectTransform;
struct Locale;
}  // namespace engine

namespace game {

class UIButton;

// The settings screen's language list: one button per language the string tables offer, each named in its
// own language. Choosing one switches every text on screen at once and remembers the choice for the next
// start.
class LocalizationsChanger : public engine::Behaviour {
 public:
  // Where the buttons go (a layout group), and the template of one (a LocalizedButton with a UIButton).
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::Prefab> localizationItemPrefab;

  static void Reflect(engine::TypeBuilder<LocalizationsChanger>& type);
  std::string TypeName() const override { return "LocalizationsChanger"; }

  void Start() override;
  void OnDestroy() override;

  void SetLanguage(const engine::Locale& locale, int newLocaleIndex);

  const std::vector<engine::Ref<UIButton>>& LangButtons() const { return langButtons; }
  int LocaleIndex() const { return localeIndex; }

 private:
  UIButton* ButtonAt(int index) const;

  std::vector<engine::Ref<UIButton>> langButtons;
  int localeIndex = 0;
  std::vector<std::pair<engine::Ref<engine::Button>, engine::Event<>::Token>> clickTokens;
};

}  // namespace game
