#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Button;
}

namespace game {

class BenchmarkCanvas;
class GameplayCanvas;

// What one control of the flight screen does. The first three are held: down while pressed, up when released.
enum class GameplayAction : int32_t {
  TiltLeft = 0,
  TiltRight = 1,
  Go = 2,
  MainMenu = 3,
  Restart = 4,
  ReplayTutorial = 5,
  GameOver = 6,
  ToggleAutopilot = 7,
  ToggleEnergyConservation = 8,
};

// Binds a control of the flight screen to its operation, so the wiring is scene data: held actions follow the
// pointer's press and release on the object, the others run on its Button's click. A held control that goes
// away while pressed (the screen hides it at an attempt's end) lets go, so no input stays stuck; while pressed
// it holds its input every frame, so a key released meanwhile does not drop it.
class GameplayControl : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  GameplayAction action = GameplayAction::Restart;
  // Null: the one in the parents.
  engine::Ref<GameplayCanvas> canvas;
  engine::Ref<BenchmarkCanvas> benchmarkCanvas;

  static void Reflect(engine::TypeBuilder<GameplayControl>& type);
  std::string TypeName() const override { return "GameplayControl"; }

  // Before the bicycle's controls read the held flags.
  int ExecutionOrder() const override { return -1; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  bool IsHeldAction() const;
  bool IsHeld() const { return pressCount > 0; }
  // Runs the click action (what the button's click does).
  void Click();

 private:
  void Press(bool down);

  engine::Ref<engine::Button> button;
  engine::Event<>::Token clickToken = 0;
  int pressCount = 0;
};

}  // namespace game
