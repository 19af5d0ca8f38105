/*
 * Passes presses of the sound button to MenuAudioManager and shows the resulting state as the
 * button's sprite. It keeps no copy of the setting: UpdateIcon asks the manager, once at Start and
 * again after each toggle. Without a manager neither the setting nor the picture changes.
 */
#include "game/ui/menus/AudioToggle.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/audio/MenuAudioManager.h"

namespace game {

void AudioToggle::Reflect(engine::TypeBuilder<AudioToggle>& type) {
  type.Field("audioBtn", &AudioToggle::audioBtn)
      .Field("audioOn", &AudioToggle::audioOn)
      .Field("audioOff", &AudioToggle::audioOff);
}

void AudioToggle::Start() {
  if (engine::Button* button = audioBtn.Get()) {
    clickToken = button->onClick.Subscribe([this] { ToggleAudio(); });
    subscribed = true;
  }
  UpdateIcon();
}

void AudioToggle::OnDestroy() {
  // The handler captures this, so it must not outlive the object. The flag is needed because the
  // token's initial 0 does not tell whether Start ever subscribed.
  if (engine::Button* button = audioBtn.Get(); button && subscribed) button->onClick.Unsubscribe(clickToken);
}

void AudioToggle::ToggleAudio() {
  MenuAudioManager* audio = MenuAudioManager::Instance();
  if (!audio) {
    engine::Log::Warning("AudioToggle: no MenuAudioManager in the scene; the sound setting stays as it is");
    return;
  }
  audio->ToggleAudio();
  // Must follow the toggle, because the sprite is chosen from the manager's new state.
  UpdateIcon();
}

void AudioToggle::UpdateIcon() {
  const MenuAudioManager* audio = MenuAudioManager::Instance();
  engine::Button* button = audioBtn.Get();
  if (!audio || !button) return;
  engine::Image* image = button->GetComponent<engine::Image>();
  if (!image) {
    engine::Log::Warning(button->GetSceneObject().Path() + ": the sound button has no Image to show the setting");
    return;
  }
  image->sprite = audio->AudioOn() ? audioOn : audioOff;
}

}  // namespace game
