/*
 * Swaps a button's icon and label colour between a default and a selected pair, and can stop it
 * taking presses. Awake finds the Button on the same object and applies the default look, so a
 * selection has to be set after it.
 */
#include "game/ui/common/UIButton.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace game {

void UIButton::Reflect(engine::TypeBuilder<UIButton>& type) {
  const engine::Color white(1.0f, 1.0f, 1.0f, 1.0f);
  type.Field("buttonImg", &UIButton::buttonImg)
      .Field("defaultIcon", &UIButton::defaultIcon)
      .Field("selectedIcon", &UIButton::selectedIcon)
      .Field("defaultFontColor", &UIButton::defaultFontColor, white)
      .Field("selectedFontColor", &UIButton::selectedFontColor, white)
      .Field("label", &UIButton::label);
}

void UIButton::Awake() {
  btn = GetComponent<engine::Button>();
  Show(defaultFontColor, defaultIcon);
}

void UIButton::Show(const engine::Color& fontColor, const engine::Ref<engine::Sprite>& icon) {
  if (engine::Text* text = label.Get()) text->SetColor(fontColor);
  if (engine::Image* image = buttonImg.Get()) image->sprite = icon;
}

void UIButton::SetSelected(bool state) {
  if (state) Show(selectedFontColor, selectedIcon);
  else Show(defaultFontColor, defaultIcon);
}

void UIButton::SetInteractable(bool state) {
  if (!btn) {
    engine::Log::Warning(GetSceneObject().Path() + ": UIButton has no Button on its object");
    return;
  }
  btn->interactable = state;
  // The icon stays as it was. SetSelected writes the same label colour, so the later of the two
  // calls decides what is seen.
  if (engine::Text* text = label.Get()) text->SetColor(state ? defaultFontColor : btn->disabledColor);
}

}  // namespace game
