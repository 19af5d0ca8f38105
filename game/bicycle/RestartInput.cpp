#include "game/bicycle/RestartInput.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "game/bicycle/Bicycle.h"
#include "game/progress/AI_GameEnd.h"
#include "game/ui/gameplay/GameplayCanvas.h"

namespace game {

void RestartInput::Update() {
  const bool asked =
      engine::Input::GetKeyDown(engine::Key::R) || engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start);
  if (!asked) return;
  Bicycle* bike = Bicycle::Instance();
  if (!bike) return;
  const engine::SceneObject& object = bike->GetSceneObject();
  if (!object.ActiveInHierarchy() || object.GetComponent<AI_GameEnd>()) return;
  // Through the screen when there is one, exactly as its restart button: its end panels close too.
  const engine::SceneObject* screen = bike->gameplayCanvas.Get();
  if (GameplayCanvas* canvas = screen ? screen->GetComponent<GameplayCanvas>() : nullptr) canvas->RestartGame();
  else bike->FadeBicycleReset();
}

}  // namespace game
