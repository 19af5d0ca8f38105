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
class BuildCanvasControl : public engine::Behaviour {
 public:
  BuildAction action = BuildAction::SaveAndExit;
  // Null: the one in the parents.
  engine::Ref<BuildCanvas> canvas;

  static void Reflect(engine::TypeBuilder<BuildCanvasControl>& type);
  std::string TypeName() const override { return "BuildCanvasControl"; }

  void Awake() override;
  void OnDestroy() override;

  // Runs the action (what the button's click does).
  void Click();

 private:
  engine::Ref<engine::Button> button;
  engine::Event<>::Token clickToken = 0;
};

}  // namespace game
