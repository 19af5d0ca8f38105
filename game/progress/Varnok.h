#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
}

namespace game {

// The character beside the end-of-game aeroplane: keeps turning to watch the bicycle, and when it has stopped
// claps and then gives a thumbs-up.
class Varnok : public engine::Behaviour {
 public:
  static constexpr const char* TRIGGER_CLAP = "clap";
  static constexpr const char* TRIGGER_THUMBS_UP = "thumbs_up";
  // Seconds of game time from the clap to the thumbs-up.
  static constexpr float THUMBS_UP_DELAY = 2.0f;

  std::string TypeName() const override { return "Varnok"; }

  void Awake() override;
  void Update() override;

  // Starts the celebration.
  void BicycleStopped();
  engine::Animator* Animator() const { return animator.Get(); }

 private:
  engine::Routine BicycleStoppedRoutine();

  engine::Ref<engine::Animator> animator;
};

}  // namespace game
