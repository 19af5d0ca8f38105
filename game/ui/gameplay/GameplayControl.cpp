/*
 * Turns pointer presses and button clicks on one control into calls on the flight screen or the
 * benchmark canvas, chosen by its action. Held actions count their pointers in pressCount and go
 * through Press; the others subscribe to the Button in Awake and go through Click.
 */
#include "game/ui/gameplay/GameplayControl.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/ui/gameplay/BenchmarkCanvas.h"
#include "game/ui/gameplay/GameplayCanvas.h"

namespace game {

void GameplayControl::Reflect(engine::TypeBuilder<GameplayControl>& type) {
  type.Field("action", &GameplayControl::action, GameplayAction::Restart)
      .Field("canvas", &GameplayControl::canvas)
      .Field("benchmarkCanvas", &GameplayControl::benchmarkCanvas);
}

bool GameplayControl::IsHeldAction() const {
  return action == GameplayAction::TiltLeft || action == GameplayAction::TiltRight || action == GameplayAction::Go;
}

void GameplayControl::Awake() {
  // A canvas wired in the scene is kept; the search up the parents only fills an empty one.
  if (!canvas) canvas = GetSceneObject().GetComponentInParent<GameplayCanvas>();
  if (!benchmarkCanvas) benchmarkCanvas = GetSceneObject().GetComponentInParent<BenchmarkCanvas>();
  // Held actions take no click, so button stays empty and OnDestroy has nothing to unsubscribe.
  if (IsHeldAction()) return;
  button = GetComponent<engine::Button>();
  if (engine::Button* own = button.Get()) clickToken = own->onClick.Subscribe([this] { Click(); });
}

void GameplayControl::Update() {
  if (pressCount > 0) Press(true);
}

void GameplayControl::OnDestroy() {
  if (engine::Button* own = button.Get()) own->onClick.Unsubscribe(clickToken);
  button.Reset();
}

void GameplayControl::OnDisable() {
  if (pressCount > 0) {
    // The count is cleared before the release, so pointer-ups that arrive later find 0 and are
    // ignored.
    pressCount = 0;
    Press(false);
  }
}

void GameplayControl::OnPointerDown(engine::PointerEventData& eventData) {
  (void)eventData;
  if (!IsHeldAction() || !IsActiveAndEnabled()) return;
  // Two fingers on one control count 1, then 2; the input goes down with the first and up when the
  // last one leaves.
  if (pressCount++ == 0) Press(true);
}

void GameplayControl::OnPointerUp(engine::PointerEventData& eventData) {
  (void)eventData;
  if (!IsHeldAction() || pressCount == 0) return;
  if (--pressCount == 0) Press(false);
}

void GameplayControl::Press(bool down) {
  GameplayCanvas* screen = canvas.Get();
  if (!screen) return;
  switch (action) {
    case GameplayAction::TiltLeft: down ? screen->LeftButtonDown() : screen->LeftButtonUp(); break;
    case GameplayAction::TiltRight: down ? screen->RightButtonDown() : screen->RightButtonUp(); break;
    case GameplayAction::Go: down ? screen->GoButtonDown() : screen->GoButtonUp(); break;
    default: break;
  }
}

void GameplayControl::Click() {
  GameplayCanvas* screen = canvas.Get();
  BenchmarkCanvas* overlay = benchmarkCanvas.Get();
  // An action whose canvas was not found does nothing, and held actions fall to the default.
  switch (action) {
    case GameplayAction::MainMenu:
      if (screen) screen->GoToMainMenu();
      break;
    case GameplayAction::Restart:
      if (screen) screen->RestartGame();
      break;
    case GameplayAction::ReplayTutorial:
      if (screen) screen->RestartTutorial();
      break;
    case GameplayAction::GameOver:
      if (screen) screen->TriggerEndingCutscene();
      break;
    case GameplayAction::ToggleAutopilot:
      if (overlay) overlay->ToggleAutopilot();
      break;
    case GameplayAction::ToggleEnergyConservation:
      if (overlay) overlay->ToggleEnergyConservation();
      break;
    default: break;
  }
}

}  // namespace game
