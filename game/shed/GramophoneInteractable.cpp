/*
 * Runs the gramophone from two conditions: whether the source is playing and whether the needle is
 * swinging back. A tap only sets resetingNeedle; Update then swings the needle and starts the
 * music when the swing ends. While the music plays, Update places the needle by the playback
 * position. Update also chooses the target spin, FixedUpdate moves the real spin towards it, and
 * Update turns the record by the result.
 */
#include "game/shed/GramophoneInteractable.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/audio/MenuAudioManager.h"
#include "game/core/FunctionLibrary.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/GameServiceIds.h"
#include "game/services/SocialPlatformManager.h"
#include "game/shed/GramophoneNeedle.h"
#include "game/shed/GramophoneRecord.h"
#include "game/shed/ShedInputManager.h"

namespace game {

void GramophoneInteractable::Reflect(engine::TypeBuilder<GramophoneInteractable>& type) {
  type.Base<Interactable>()
      .Field("audioSource", &GramophoneInteractable::audioSource)
      .Field("needle", &GramophoneInteractable::needle)
      .Field("record", &GramophoneInteractable::record)
      .Field("initialGlobalHeight", &GramophoneInteractable::initialGlobalHeight, 0.0f)
      .Field("musicProgress", &GramophoneInteractable::musicProgress, 0.0f)
      .Field("recordSpinVelocity", &GramophoneInteractable::recordSpinVelocity, 0.0f)
      .Field("targetRecordSpinVelocity", &GramophoneInteractable::targetRecordSpinVelocity, 0.0f)
      .Field("resetingNeedle", &GramophoneInteractable::resetingNeedle, false)
      .Field("resetingProgress", &GramophoneInteractable::resetingProgress, 0.0f);
}

// Replaces the base set-up: the gramophone has no label fade, camera or viewpoint.
void GramophoneInteractable::Awake() {
  // The needle's resting height in world space, on which Update builds the lift; it replaces any
  // value stored in the scene.
  if (const GramophoneNeedle* arm = needle.Get()) initialGlobalHeight = arm->GetTransform().Position().y;
}

bool GramophoneInteractable::AudioOn() {
  if (const MenuAudioManager* audio = MenuAudioManager::Instance()) return audio->AudioOn();
  if (!audioAbsentLogged) {
    engine::Log::Message("GramophoneInteractable finds no menu audio manager; the record does not play");
    audioAbsentLogged = true;
  }
  return false;
}

bool GramophoneInteractable::MusicPlaying() const {
  const engine::AudioSource* music = audioSource.Get();
  return music && music->IsPlaying();
}

void GramophoneInteractable::Interact() {
  const ShedInputManager* input = ShedInputManager::Instance();
  // Unlike the base, a missing input manager does not stop the tap.
  if (input && input->IsUsingInteractable()) return;
  // A tap during the swing gets past this, but it only sets resetingNeedle again; resetingProgress
  // is untouched, so the swing carries on.
  if (!AudioOn() || MusicPlaying()) return;
  resetingNeedle = true;
  if (SocialPlatformManager* platform = SocialPlatformManager::Instance())
    platform->CompleteAchievement(GameServiceIds::achievement_gramophone);
  AnalyticsEvents::LogUnlockAchievement("Gramophone");
}

void GramophoneInteractable::SetNeedleAngle(float degrees) {
  if (GramophoneNeedle* arm = needle.Get())
    arm->GetTransform().SetLocalEulerAngles(engine::Vector3(NEEDLE_PITCH, 0.0f, degrees));
}

// Replaces the base update: no label fade.
void GramophoneInteractable::Update() {
  if (MusicPlaying()) {
    // MusicPlaying has just proved audioSource non-null, so it is used without a check.
    const engine::AudioClip* piece = audioSource->clip.Get();
    const float length = piece ? piece->Length() : 0.0f;
    // A missing or zero-length clip counts as progress 0 and avoids a division by zero.
    musicProgress = length > 0.0f ? audioSource->Time() / length : 0.0f;
    targetRecordSpinVelocity = 1.0f;
    SetNeedleAngle(NEEDLE_TRAVEL * engine::Mathf::Clamp01(musicProgress));
  } else {
    targetRecordSpinVelocity = 0.0f;
    if (resetingNeedle) {
      resetingProgress += engine::Time::DeltaTime();
      const float swing = resetingProgress / NEEDLE_RESET_TIME;
      // A half cosine that eases from 1 to 0: swing 0 gives 30 degrees, the angle for a finished
      // piece, 0.5 gives 15 and 1 gives 0.
      const float c = std::cos(FunctionLibrary::PI * engine::Mathf::Clamp01(swing)) * 0.5f + 0.5f;
      SetNeedleAngle(NEEDLE_TRAVEL * engine::Mathf::Clamp01(c));
      if (GramophoneNeedle* arm = needle.Get()) {
        engine::Vector3 position = arm->GetTransform().Position();
        // The lift is a sine arch: nothing at swing 0, 0.02 at 0.5, nothing at 1. The last frame
        // overshoots 1, where the sine turns negative, and max keeps the needle from dipping below
        // its rest height.
        position.y = initialGlobalHeight + std::max(NEEDLE_LIFT * std::sin(FunctionLibrary::PI * swing), 0.0f);
        arm->GetTransform().SetPosition(position);
      }
      // The music starts only with the needle down, and clearing both fields readies the next tap.
      if (swing > 1.0f) {
        if (engine::AudioSource* music = audioSource.Get()) music->Play();
        resetingProgress = 0.0f;
        resetingNeedle = false;
      }
    }
  }
  // Runs in both branches, so the record keeps turning while it slows down after the music stops.
  if (GramophoneRecord* disc = record.Get())
    disc->GetTransform().Rotate(engine::Vector3(0.0f, -recordSpinVelocity, 0.0f), engine::Space::Self);
}

void GramophoneInteractable::FixedUpdate() {
  recordSpinVelocity =
      FunctionLibrary::ClampedLinearMovement(recordSpinVelocity, targetRecordSpinVelocity, SPIN_ACCELERATION);
}

}  // namespace game
