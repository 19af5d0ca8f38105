#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Button;
}

namespace game {

class CustomizationCanvas;

// What one button of the customization screen does.
enum class CustomizationAction : int32_t {
  PrevOutfit = 0,
  NextOutfit = 1,
  PrevScarf = 2,
  NextScarf = 3,
  Save = 4,
};

// Binds a button of the customization screen to its operation, so the wiring is scene data: the Button on
// the same object runs the action on its click.
class CustomizationCanvasControl : public engine::Behaviour {
 public:
  CustomizationAction action = CustomizationAction::Save;
  // Null: the one in the parents.
  engine::Ref<CustomizationCanvas> canvas;

  static void Reflect(engine::TypeBuilder<CustomizationCanvasControl>& type);
  std::string TypeName() const override { return "CustomizationCanvasControl"; }

  void Awake() override;
  void OnDestroy() override;

  void Click();

 private:
  engine::Ref<engine::Button> button;
  engine::Event<>::Token clickToken = 0;
};

}  // namespace game
