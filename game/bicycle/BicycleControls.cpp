/*
 * Turns the held flags into pedal and tilt values once a frame. The first pedalling after a
 * bicycle reset also starts the music; the reset event re-arms that.
 */
#include "game/bicycle/BicycleControls.h"

#include "game/audio/GameplayAudioManager.h"
#include "game/bicycle/Bicycle.h"

namespace game {

void BicycleControls::Awake() {
  bike = GetSceneObject().GetComponent<Bicycle>();
  if (Bicycle* own = bike.Get()) resetToken = own->onBikeReset.Subscribe([this] { ControlsReset(); });
}

void BicycleControls::OnDestroy() {
  if (Bicycle* own = bike.Get()) own->onBikeReset.Unsubscribe(resetToken);
}

void BicycleControls::Update() {
  goForward = goForwardPressed;
  tilt = (tiltLeftPressed ? -1.0f : 0.0f) + (tiltRightPressed ? 1.0f : 0.0f);
  if (goForward && !alreadyPressedForward) {
    alreadyPressedForward = true;
    if (GameplayAudioManager* audio = GameplayAudioManager::Instance()) audio->PlayMusic();
  }
}

void BicycleControls::TogglePropulsionPressed() {
  if (Bicycle* own = bike.Get()) own->TogglePropulsionMode(true);
}

void BicycleControls::ClearControls() {
  // The derived values are zeroed along with the flags, because Update won't recompute them if the
  // component is disabled next, as at an attempt's end.
  goForward = false;
  tilt = 0.0f;
  tiltLeftPressed = false;
  tiltRightPressed = false;
  goForwardPressed = false;
}

}  // namespace game
