#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Canvas;
class CanvasGroup;
}  // namespace engine

namespace game {

class Interactable;

// Base of the shed's menu screens: shown and hidden by the object of the shed that opens it, faded and made
// to take input through the canvas group on its own object.
class MenuCanvas : public engine::Behaviour {
 public:
  // Display and Hide leave the canvas as authored (a screen that manages its own visibility).
  bool IgnoreVisibility = false;
  // The object of the shed that opens this screen; it writes itself here when it is created.
  engine::Ref<Interactable> interactable;

  static void Reflect(engine::TypeBuilder<MenuCanvas>& type);
  std::string TypeName() const override { return "MenuCanvas"; }

  void Awake() override;

  void Display();
  void Hide();
  // Closes the screen the way its interactable leaves interaction mode (the close buttons call it).
  void ExitCanvas();
  void SetInteractable(bool value);
  void SetAlpha(float value);

 protected:
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::Canvas* canvas = nullptr;

 private:
  void TakeComponents();
  void SetCanvasEnabled(bool value);
};

}  // namespace game
