#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/core/Constants.h"
#include "game/core/Singleton.h"
#include "game/progress/PrefsManager.h"

namespace game {

// The scene's audio manager: owns the player's sound setting (stored under KEY_AUDIO, so a change in one
// scene holds in the next) and applies it to the music and to the whole mix through the mixer's exposed
// volume. One per scene, not kept across loads.
template <class T>
class BaseAudioManager : public Singleton<T> {
 public:
  // The mixer's exposed master attenuation, in decibels, with the sound on and off.
  static constexpr const char* VOLUME_PARAMETER = "Volume";
  static constexpr float VOLUME_ON = 0.0f;
  static constexpr float VOLUME_OFF = -80.0f;

  engine::Ref<engine::AudioMixer> audioMixer;
  // May be absent.
  engine::Ref<engine::AudioSource> musicSource;

  static void Reflect(engine::TypeBuilder<BaseAudioManager>& type) {
    type.Field("audioMixer", &BaseAudioManager::audioMixer).Field("musicSource", &BaseAudioManager::musicSource);
  }

  bool AudioOn() const { return _audioOn; }
  // Stores the setting (and flushes); applying it is ToggleAudio's business.
  void SetAudioOn(bool value) {
    _audioOn = value;
    PrefsManager::SaveBool(Constants::KEY_AUDIO, value);
  }
  void ToggleAudio() {
    SetAudioOn(!AudioOn());
    InitSources();
  }

  // The setting first, then the registration, as the scene is created.
  void Awake() override {
    _audioOn = PrefsManager::LoadAudioState(Constants::KEY_AUDIO);
    this->InitInstance(false);
  }
  void Start() override { InitSources(); }

 private:
  // On: the music goes on where it was (or starts) and the mix comes up; off: the music holds and the mix is
  // silenced.
  void InitSources() {
    if (engine::AudioSource* music = musicSource.Get()) {
      if (_audioOn) {
        music->UnPause();
        if (!music->IsPlaying()) music->Play();
      } else {
        music->Pause();
      }
    }
    if (engine::AudioMixer* mixer = audioMixer.Get())
      mixer->SetFloat(VOLUME_PARAMETER, _audioOn ? VOLUME_ON : VOLUME_OFF);
  }

  bool _audioOn = true;
};

}  // namespace game
