/*
 * Runs two timers that decide when the cat meows, and tests whether the camera's view ray hits it
 * while the flashlight is on. Both timers advance every frame, and each kind of meow resets its
 * own. A loud meow also reports the achievement.
 */
#include "game/shed/Cat.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/services/GameServiceIds.h"
#include "game/shed/ShedAchievements.h"
#include "game/shed/ShedCameraOperator.h"

namespace game {

void Cat::Reflect(engine::TypeBuilder<Cat>& type) {
  type.Field("meows", &Cat::meows)
      .Field("audioSource", &Cat::audioSource)
      .Field("shedCameraOperator", &Cat::shedCameraOperator)
      .Field("_camera", &Cat::_camera)
      .Field("timeSinceQuietMeow", &Cat::timeSinceQuietMeow, 0.0f)
      .Field("timeSinceLoudMeow", &Cat::timeSinceLoudMeow, 0.0f);
}

void Cat::Update() {
  const float delta = engine::Time::DeltaTime();
  timeSinceQuietMeow += delta;
  timeSinceLoudMeow += delta;
  if (FlashlightOn()) {
    if (LitByFlashlight()) {
      // The timer starts at 0, so with the default value the first loud meow also has to wait
      // until more than 10 s have passed.
      if (timeSinceLoudMeow > LOUD_MEOW_INTERVAL) {
        PlayLoudMeow();
        ShedAchievements::Report(GameServiceIds::achievement_the_cat, ANALYTICS_NAME);
      }
      // Reset on every lit frame, so the 30 s wait for a quiet meow starts over when the light
      // goes off. With the light on but pointed elsewhere the timer keeps running, and a quiet
      // meow can follow as soon as it is switched off.
      timeSinceQuietMeow = 0.0f;
    }
  } else if (timeSinceQuietMeow > QUIET_MEOW_INTERVAL) {
    PlayQuietMeow();
  }
}

bool Cat::FlashlightOn() const {
  const ShedCameraOperator* rig = shedCameraOperator.Get();
  const engine::SceneObject* light = rig ? rig->flashlight.Get() : nullptr;
  return light && light->ActiveInHierarchy();
}

bool Cat::LitByFlashlight() const {
  const engine::Camera* camera = _camera.Get();
  if (!camera) return false;
  const engine::Transform& view = camera->GetTransform();
  // The mask limits the ray to the cat's layer, so objects on other layers do not block it.
  return engine::Physics::Raycast(view.Position(), view.Forward(), engine::Physics::INFINITE_DISTANCE,
                                  engine::PhysicsLayers::MaskOf(engine::PhysicsLayers::CAT));
}

void Cat::PlayLoudMeow() {
  PlayMeow(LOUD_MEOW_VOLUME, LOUD_MEOW_PITCH);
  timeSinceLoudMeow = 0.0f;
}

void Cat::PlayQuietMeow() {
  PlayMeow(QUIET_MEOW_VOLUME, QUIET_MEOW_PITCH);
  timeSinceQuietMeow = 0.0f;
}

void Cat::PlayMeow(float volume, float pitch) {
  engine::AudioSource* source = audioSource.Get();
  // Without clips there is nothing to index. The callers reset their timers even when no sound is
  // played.
  if (!source || meows.empty()) return;
  source->clip = meows[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(meows.size())))];
  source->volume = volume;
  source->pitch = pitch;
  source->Play();
}

}  // namespace game
