#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/shed/ButtonBinding.h"

namespace game {

class BuildCanvas;

// What one button of the build screen does.
enum class BuildAction : int32_t {
  PropellerLeft = 0,
  PropellerRight = 1,
  WingsLeft = 2,
  WingsRight = 3,
  ChainWheelLeft = 4,
  ChainWheelRight = 5,
  SaveAndExit = 6,
};

// Binds a button of the build screen to its operation, so the wiring is scene data: the Button on the same
// object runs the action on its click.
class BuildCanvasControl : public ButtonBinding {
 public:
  BuildAction action = BuildAction::SaveAndExit;
  // Null: the one in the parents.
  engine::Ref<BuildCanvas> canvas;

  static void Reflect(engine::TypeBuilder<BuildCanvasControl>& type);
  std::string TypeName() const override { return "BuildCanvasControl"; }

  void Awake() override;

  // Runs the action (what the button's click does).
  void Click() override;
};

}  // namespace game
