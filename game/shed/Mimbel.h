#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Animator;
class AudioSource;
class Camera;
class Collider;
}  // namespace engine

namespace game {

// The poster's secret: a view that rests on the poster at full zoom (which needs the flashlight) for 3 s makes
// the figure on it come out, at most once every 15 s. Holding the view on the figure itself (its collider,
// switched by its animation) for more than a second earns the achievement, once per appearance.
class Mimbel : public engine::Behaviour {
 public:
  static constexpr float MIMBEL_ANIM_WAIT_TIME = 15.0f;
  static constexpr float LOOKING_AT_POSTER_TIME = 3.0f;
  static constexpr float LOOKING_AT_MIMBEL_TIME = 1.0f;
  // timeLookingAtMimbel once the achievement of this appearance was reported.
  static constexpr float REPORTED = -1.0f;
  static constexpr const char* ANALYTICS_NAME = "Mimbel";

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Collider> mimbelCollider;
  float timeLookingAtPoster = 0.0f;
  float timeLookingAtMimbel = 0.0f;
  float timeSinceAnimationLastPlayed = MIMBEL_ANIM_WAIT_TIME;

  static void Reflect(engine::TypeBuilder<Mimbel>& type);
  std::string TypeName() const override { return "Mimbel"; }

  void Awake() override;
  void Update() override;

  void PlayMimbelAnimation();

 private:
  bool ViewHits(int layer) const;
  engine::Routine RestartAnimation();
};

}  // namespace game
