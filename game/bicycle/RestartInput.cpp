#include "game/bicycle/RestartInput.h"

#include "engine/platform/Input.h"
#include "engine/core/SceneObject.h"
#include "game/bicycle/Bicycle.h"
#include "game/ui/gameplay/GameplayCanvas.h"

namespace game {

void RestartInput::Update() {
  const bool asked = engine::Input::GetKeyDown(engine::Key::R) ||
                     engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start);
  if (!asked) return;
  Bicycle* bike = Bicycle::Instance();
  if (!bike || !bike->AttemptEnded() || bike->IsReseting()) return;
  // Through the screen when there is one, so its end panels close as they do for its restart button.
  const engine::SceneObject* screen = bike->gameplayCanvas.Get();
  if (GameplayCanvas* canvas = screen ? screen->GetComponent<GameplayCanvas>() : nullptr)
    canvas->RestartGame();
  else
    bike->FadeBicycleReset();
}

}  // namespace game
