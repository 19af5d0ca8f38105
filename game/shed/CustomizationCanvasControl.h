#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/shed/ButtonBinding.h"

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
class CustomizationCanvasControl : public ButtonBinding {
 public:
  CustomizationAction action = CustomizationAction::Save;
  // Null: the one in the parents.
  engine::Ref<CustomizationCanvas> canvas;

  static void Reflect(engine::TypeBuilder<CustomizationCanvasControl>& type);
  std::string TypeName() const override { return "CustomizationCanvasControl"; }

  void Awake() override;

  void Click() override;
};

}  // namespace game
