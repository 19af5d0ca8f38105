#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/shed/Interactable.h"

namespace game {

class GramophoneNeedle;
class GramophoneRecord;

// The gramophone: a tap (with the menu's audio on and the record silent) swings the needle back to the start
// over one second and plays the record from the beginning; the needle travels across the record with the
// music and the record spins up and down. It has no label and takes no interaction mode.
class GramophoneInteractable : public Interactable {
 public:
  // Degrees the needle travels across the record over the whole piece.
  static constexpr float NEEDLE_TRAVEL = 30.0f;
  static constexpr float NEEDLE_PITCH = -90.0f;
  // Metres the needle lifts halfway through its swing back.
  static constexpr float NEEDLE_LIFT = 0.02f;
  // Seconds of the needle's swing back.
  static constexpr float NEEDLE_RESET_TIME = 1.0f;
  // Spin change per physics step: the record reaches full speed (and stops) in 100 steps.
  static constexpr float SPIN_ACCELERATION = 0.01f;

  // Its clip is the record's music.
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<GramophoneNeedle> needle;
  engine::Ref<GramophoneRecord> record;
  float initialGlobalHeight = 0.0f;
  float musicProgress = 0.0f;
  // Degrees per frame.
  float recordSpinVelocity = 0.0f;
  float targetRecordSpinVelocity = 0.0f;
  bool resetingNeedle = false;
  // Seconds into the needle's swing back.
  float resetingProgress = 0.0f;

  static void Reflect(engine::TypeBuilder<GramophoneInteractable>& type);
  std::string TypeName() const override { return "GramophoneInteractable"; }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void Interact() override;

 private:
  // The menu's audio switch; off (logged once) while the scene has no menu audio manager.
  bool AudioOn();
  bool MusicPlaying() const;
  void SetNeedleAngle(float degrees);

  bool audioAbsentLogged = false;
};

}  // namespace game
