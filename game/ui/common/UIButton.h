#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

// A text button of the settings screens that shows whether its choice is the selected one: its icon and its
// label's colour change with the selection, and its label greys out while it takes no presses.
class UIButton : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> buttonImg;
  engine::Ref<engine::Sprite> defaultIcon;
  engine::Ref<engine::Sprite> selectedIcon;
  engine::Color defaultFontColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Color selectedFontColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Ref<engine::Text> label;

  static void Reflect(engine::TypeBuilder<UIButton>& type);
  std::string TypeName() const override { return "UIButton"; }

  void Awake() override;

  void SetSelected(bool state);
  void SetInteractable(bool state);

 private:
  void Show(const engine::Color& fontColor, const engine::Ref<engine::Sprite>& icon);

  engine::Button* btn = nullptr;
};

}  // namespace game
