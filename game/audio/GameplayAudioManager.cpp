/*
 * Mixes the flight's looping sounds from the state of the bicycle and the camera. Start finds both
 * and subscribes to the bicycle's reset; from then on each fixed step with the sound on reads
 * speed, ground contact, parts and screen fade, and writes volumes and pitches straight to the
 * sources. The music, crash and fall-off methods are called from outside the mix. A source that is
 * not set is skipped.
 */
#include "game/audio/GameplayAudioManager.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicycleParts.h"
#include "game/bicycle/ChainWheel.h"
#include "game/bicycle/Propeller.h"
#include "game/camera/CameraEffects.h"
#include "game/core/FunctionLibrary.h"

namespace game {
namespace {
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

void SetVolume(const engine::Ref<engine::AudioSource>& source, float volume) {
  if (engine::AudioSource* live = source.Get()) live->volume = volume;
}
void SetPitch(const engine::Ref<engine::AudioSource>& source, float pitch) {
  if (engine::AudioSource* live = source.Get()) live->pitch = pitch;
}
}  // namespace

void GameplayAudioManager::Reflect(engine::TypeBuilder<GameplayAudioManager>& type) {
  using M = GameplayAudioManager;
  type.Base<BaseAudioManager<GameplayAudioManager>>()
      .Field("ambienceSource", &M::ambienceSource)
      .Field("windSource", &M::windSource)
      .Field("gravelSource", &M::gravelSource)
      .Field("propellerSource", &M::propellerSource)
      .Field("pedalingSource", &M::pedalingSource)
      .Field("crashSource", &M::crashSource)
      .Field("fallOffSource", &M::fallOffSource);
}

void GameplayAudioManager::Start() {
  // The base applies the stored sound setting to the music and the mixer; without this call the
  // scene would ignore it until the next toggle.
  BaseAudioManager::Start();
  Bike = Bicycle::Instance();
  _camera = engine::Camera::Main();
  // The member CameraEffects hides the class of the same name, hence the game:: prefix.
  CameraEffects = game::CameraEffects::OfMainCamera();
  // Seeds the wind, so that the first step does not measure travel from the world origin.
  if (engine::Camera* camera = _camera.Get()) lastCameraPosition = camera->GetTransform().Position();
  if (Bicycle* bicycle = Bike.Get()) resetToken = bicycle->onBikeReset.Subscribe([this] { OnBikeReset(); });
}

void GameplayAudioManager::OnDestroy() {
  // The subscribed callback holds a raw this, so it must be gone before this object is.
  if (Bicycle* bicycle = Bike.Get()) bicycle->onBikeReset.Unsubscribe(resetToken);
}

void GameplayAudioManager::OnBikeReset() { StopMusic(); }

void GameplayAudioManager::PlayMusic() {
  engine::AudioSource* music = musicSource.Get();
  if (AudioOn() && music && !music->IsPlaying()) music->Play();
}

void GameplayAudioManager::StopMusic() {
  engine::AudioSource* music = musicSource.Get();
  if (music && music->IsPlaying()) music->Stop();
}

void GameplayAudioManager::PlayCrashSound() {
  if (engine::AudioSource* crash = crashSource.Get()) crash->Play();
}

void GameplayAudioManager::PlayFallOffSound() {
  if (engine::AudioSource* fallOff = fallOffSource.Get()) fallOff->Play();
}

void GameplayAudioManager::FixedUpdate() {
  // Off, the mixer is silent anyway: nothing is worth mixing.
  if (AudioOn()) MixStep();
}

void GameplayAudioManager::MixStep() {
  Bicycle* bicycle = Bike.Get();
  engine::Camera* camera = _camera.Get();
  if (!bicycle || !camera) return;
  const game::CameraEffects* fades = CameraEffects.Get();
  // Fade factor: 1 with a clear picture, 0 when it is fully black. Without camera effects it stays
  // 1.
  const float f = 1.0f - (fades ? fades->fadeOpacity : 0.0f);
  const BicycleParts* parts = bicycle->Parts();
  // Silences pedalling and propeller once a part has come off, or when there are no parts at all.
  const float k = parts && parts->DetachablePartsConnected() ? 1.0f : 0.0f;
  const engine::RigidBody* body = bicycle->Body();
  const float speedX = body ? body->Velocity().x : 0.0f;

  if (engine::AudioSource* music = musicSource.Get()) {
    if (bicycle->PropellerLockedIn) {
      // Adds to the current volume instead of setting it, so speed and fade no longer matter; from
      // silence, 0.003 a step reaches full volume in 334 steps.
      music->volume = Clamp01(music->volume + MUSIC_SWELL);
    } else {
      // Squared, so slow riding stays quiet: 10 m/s gives q = 0.5 and a quarter of full volume, 20
      // m/s gives all of it. Rolling backwards clamps to 0.
      const float q = Clamp01(speedX * MUSIC_SPEED_SCALE);
      music->volume = f * q * q;
    }
  }
  SetVolume(ambienceSource, Clamp01(f) * AMBIENCE_VOLUME);

  const engine::Vector3 cameraPosition = camera->GetTransform().Position();
  // Travel of 0.2 m in a step gives 0.5. The cap keeps a camera jump from asking for more than
  // full wind.
  const float s = std::min(glm::length(cameraPosition - lastCameraPosition) * WIND_DISTANCE_SCALE, 1.0f);
  smoothedWindVolume =
      FunctionLibrary::Spring(smoothedWindVolume, s, windVolumeVelocity, WIND_SPRING_MASS, WIND_SPRING_DAMPING);
  SetVolume(windSource, f * smoothedWindVolume);
  // Has to follow the distance above, which needs the previous step's position.
  lastCameraPosition = cameraPosition;

  SetVolume(gravelSource, bicycle->IsOnGround() ? f * Clamp01(speedX * GRAVEL_SPEED_SCALE) : 0.0f);

  const ChainWheel* chain = parts ? parts->chainWheel.Get() : nullptr;
  // A chain wheel speed of 9 gives (9 - 3) / 12 = 0.5, so half volume and a pitch of 0.75. A
  // missing wheel counts as speed 0 and clamps to silence.
  const float p = Clamp01(((chain ? chain->Speed() : 0.0f) - PEDALING_SPEED_MIN) / PEDALING_SPEED_RANGE);
  SetVolume(pedalingSource, k * f * p);
  SetPitch(pedalingSource, PEDALING_PITCH_BASE + PEDALING_PITCH_RANGE * p);

  const Propeller* propeller = parts ? parts->GetPropeller() : nullptr;
  // A speed of 50 gives (50 - 30) / 40 = 0.5, so volume 0.15 and pitch 2 with no fade.
  const float r = Clamp01(((propeller ? propeller->Speed() : 0.0f) - PROPELLER_SPEED_MIN) / PROPELLER_SPEED_RANGE);
  SetVolume(propellerSource, k * f * PROPELLER_VOLUME * r);
  SetPitch(propellerSource, PROPELLER_PITCH_BASE + PROPELLER_PITCH_RANGE * r);
}

}  // namespace game
