/*
 * Watches what the camera looks at by casting rays along its view, and keeps separate times for
 * the poster and the figure. Enough time on the poster at zoom 1 plays the figure's animation;
 * enough time on the figure reports an achievement. PlayMimbelAnimation joins the two by clearing
 * the figure's time and restarting the wait between appearances.
 */
#include "game/shed/Mimbel.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "game/services/GameServiceIds.h"
#include "game/shed/ShedAchievements.h"
#include "game/shed/ShedInputManager.h"

namespace game {

void Mimbel::Reflect(engine::TypeBuilder<Mimbel>& type) {
  type.Field("animator", &Mimbel::animator)
      .Field("_camera", &Mimbel::_camera)
      .Field("audioSource", &Mimbel::audioSource)
      .Field("mimbelCollider", &Mimbel::mimbelCollider)
      .Field("timeLookingAtPoster", &Mimbel::timeLookingAtPoster, 0.0f)
      .Field("timeLookingAtMimbel", &Mimbel::timeLookingAtMimbel, 0.0f)
      .Field("timeSinceAnimationLastPlayed", &Mimbel::timeSinceAnimationLastPlayed, MIMBEL_ANIM_WAIT_TIME);
}

void Mimbel::Awake() {
  // The figure stays hidden in the poster until its first appearance.
  if (engine::Animator* figure = animator.Get()) figure->SetEnabled(false);
}

void Mimbel::Update() {
  const float delta = engine::Time::DeltaTime();
  const ShedInputManager* input = ShedInputManager::Instance();
  // Leaving zoom 1 clears the poster time, while looking away at zoom 1 only pauses it.
  if (!input || input->currentZoom != 1.0f) {
    timeLookingAtPoster = 0.0f;
  } else if (ViewHits(engine::PhysicsLayers::POSTER)) {
    timeLookingAtPoster += delta;
  }
  // The default is already the full wait, so the first appearance is not held back.
  timeSinceAnimationLastPlayed += delta;

  const engine::Collider* figure = mimbelCollider.Get();
  // REPORTED marks the achievement as sent and stops the count until the next appearance sets the
  // time back to 0.
  if (timeLookingAtMimbel != REPORTED && figure && figure->IsActiveAndEnabled() &&
      ViewHits(engine::PhysicsLayers::MIMBEL)) {
    timeLookingAtMimbel += delta;
    if (timeLookingAtMimbel > LOOKING_AT_MIMBEL_TIME) {
      ShedAchievements::Report(GameServiceIds::achievement_mimbel, ANALYTICS_NAME);
      timeLookingAtMimbel = REPORTED;
    }
  }

  // The poster time is not cleared by playing, so while the zoom stays at 1 the figure reappears
  // each time the wait has passed.
  if (timeLookingAtPoster > LOOKING_AT_POSTER_TIME && timeSinceAnimationLastPlayed > MIMBEL_ANIM_WAIT_TIME)
    PlayMimbelAnimation();
}

void Mimbel::PlayMimbelAnimation() {
  if (engine::AudioSource* source = audioSource.Get()) source->Play();
  StartRoutine(RestartAnimation());
  timeLookingAtMimbel = 0.0f;
  timeSinceAnimationLastPlayed = 0.0f;
}

bool Mimbel::ViewHits(int layer) const {
  const engine::Camera* camera = _camera.Get();
  if (!camera) return false;
  const engine::Transform& view = camera->GetTransform();
  // The mask holds a single layer, so objects on other layers do not block the view.
  return engine::Physics::Raycast(view.Position(), view.Forward(), engine::Physics::INFINITE_DISTANCE,
                                  engine::PhysicsLayers::MaskOf(layer));
}

// Off and on again a frame later, so the clip starts over from its beginning.
engine::Routine Mimbel::RestartAnimation() {
  // A local reference, resolved again after the wait because the figure may be gone by then.
  engine::Ref<engine::Animator> figure = animator;
  if (engine::Animator* target = figure.Get()) {
    target->SetEnabled(false);
    target->GetSceneObject().SetActive(false);
  }
  co_await engine::NextFrame{};
  if (engine::Animator* target = figure.Get()) {
    target->GetSceneObject().SetActive(true);
    target->SetEnabled(true);
  }
}

}  // namespace game
