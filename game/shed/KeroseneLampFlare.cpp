/*
 * Makes the lamp's flame waver. FixedUpdate counts steps, picks a new target on every third one,
 * and on each step springs the local position and scale towards the current targets, with the
 * velocities kept in fields between steps.
 */
#include "game/shed/KeroseneLampFlare.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/core/FunctionLibrary.h"

namespace game {

void KeroseneLampFlare::Reflect(engine::TypeBuilder<KeroseneLampFlare>& type) {
  type.Field("maxRandomScale", &KeroseneLampFlare::maxRandomScale, 2.0f);
}

// Only x is kept, so the scale set in the scene is taken to be uniform.
void KeroseneLampFlare::Awake() { initialScale = GetTransform().LocalScale().x; }

void KeroseneLampFlare::FixedUpdate() {
  // The counter is compared before it grows: 0 and 1 pass by, 2 matches and restarts it.
  if (retargetAccumulator++ == retargetInterval - 1) {
    targetPosition = engine::Vector3(engine::Random::Range(-maxRandomPosition, maxRandomPosition),
                                     engine::Random::Range(-maxRandomPosition, maxRandomPosition), 0.0f);
    // One random number fills all three axes, so the flame keeps its proportions.
    targetScale = engine::Vector3(engine::Random::Range(1.0f, maxRandomScale));
    retargetAccumulator = 0;
  }
  engine::Transform& transform = GetTransform();
  transform.SetLocalPosition(FunctionLibrary::Spring(transform.LocalPosition(), targetPosition, positionVelocity,
                                                     POSITION_MASS, POSITION_DAMPING));
  // The spring starts from the scale as last set, initial scale included.
  transform.SetLocalScale(
      FunctionLibrary::Spring(transform.LocalScale(), targetScale, scaleVelocity, SCALE_MASS, SCALE_DAMPING) *
      initialScale);
}

}  // namespace game
