#pragma once
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "game/audio/BaseAudioManager.h"

namespace engine {
class Camera;
}

namespace game {

class Bicycle;
class CameraEffects;

// The flight scene's audio manager. Each physics step, while the sound is on, it mixes the flight: music
// that swells with speed and, once the propeller is engaged, keeps growing; ambience; wind from the camera's
// movement; gravel under the wheels; pedalling and the propeller's drone with their pitch following their
// speed (silent once the loose parts came off); every loop turned down as the screen fades to black, except
// the music after the propeller engaged. It also plays the crash and fall-off one-shots, and stops the music
// at every reset.
class GameplayAudioManager : public BaseAudioManager<GameplayAudioManager> {
 public:
  // The music's growth per step once the propeller is engaged.
  static constexpr float MUSIC_SWELL = 0.003f;
  // Per m/s of world x speed: the music's (squared) and the gravel's share of their full volume.
  static constexpr float MUSIC_SPEED_SCALE = 0.05f;
  static constexpr float GRAVEL_SPEED_SCALE = 0.1f;
  static constexpr float AMBIENCE_VOLUME = 0.3f;
  // Full wind at 0.4 m of camera travel per step, smoothed by a spring.
  static constexpr float WIND_DISTANCE_SCALE = 2.5f;
  static constexpr float WIND_SPRING_MASS = 30.0f;
  static constexpr float WIND_SPRING_DAMPING = 0.8f;
  // The chain wheel's speed (degrees per step) from silent to full, and the pitch across that range.
  static constexpr float PEDALING_SPEED_MIN = 3.0f;
  static constexpr float PEDALING_SPEED_RANGE = 12.0f;
  static constexpr float PEDALING_PITCH_BASE = 0.5f;
  static constexpr float PEDALING_PITCH_RANGE = 0.5f;
  // The propeller's speed (degrees per step) from silent to full, its top volume and pitch range.
  static constexpr float PROPELLER_SPEED_MIN = 30.0f;
  static constexpr float PROPELLER_SPEED_RANGE = 40.0f;
  static constexpr float PROPELLER_VOLUME = 0.3f;
  static constexpr float PROPELLER_PITCH_BASE = 1.0f;
  static constexpr float PROPELLER_PITCH_RANGE = 2.0f;

  engine::Ref<engine::AudioSource> ambienceSource;
  engine::Ref<engine::AudioSource> windSource;
  engine::Ref<engine::AudioSource> gravelSource;
  engine::Ref<engine::AudioSource> propellerSource;
  engine::Ref<engine::AudioSource> pedalingSource;
  engine::Ref<engine::AudioSource> crashSource;
  engine::Ref<engine::AudioSource> fallOffSource;
  // Found before the first frame: the registered bicycle and the main camera's fades.
  engine::Ref<Bicycle> Bike;
  engine::Ref<game::CameraEffects> CameraEffects;

  static void Reflect(engine::TypeBuilder<GameplayAudioManager>& type);
  std::string TypeName() const override { return "GameplayAudioManager"; }

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // Starts the music if the sound is on and it is not already playing.
  void PlayMusic();
  void StopMusic();
  void PlayCrashSound();
  void PlayFallOffSound();

  float SmoothedWindVolume() const { return smoothedWindVolume; }

 private:
  void OnBikeReset();
  void MixStep();

  engine::Ref<engine::Camera> _camera;
  engine::Vector3 lastCameraPosition{0.0f};
  float smoothedWindVolume = 0.0f;
  float windVolumeVelocity = 0.0f;
  engine::Event<>::Token resetToken = 0;
};

}  // namespace game
