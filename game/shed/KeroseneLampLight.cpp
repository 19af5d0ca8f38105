/*
 * Makes the lamp flicker by springing the light's intensity towards a target that is drawn anew on
 * every third physics step.
 */
#include "game/shed/KeroseneLampLight.h"

#include "engine/core/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Light.h"
#include "game/core/FunctionLibrary.h"

namespace game {

void KeroseneLampLight::Reflect(engine::TypeBuilder<KeroseneLampLight>& type) {
  type.Field("intensityRange", &KeroseneLampLight::intensityRange, engine::Vector2(0.08f, 0.12f));
}

void KeroseneLampLight::Start() { _light = GetComponent<engine::Light>(); }

void KeroseneLampLight::FixedUpdate() {
  // Compares the old count, so the third call matches; until then the target is its initial 0.
  if (retargetAccumulator++ == retargetInterval - 1) {
    intensityTarget = engine::Random::Range(intensityRange.x, intensityRange.y);
    retargetAccumulator = 0;
  }
  engine::Light* light = _light.Get();
  // Without a light the targets still change but nothing is lit.
  if (!light) return;
  light->intensity =
      FunctionLibrary::Spring(light->intensity, intensityTarget, intensityVelocity, INTENSITY_MASS, INTENSITY_DAMPING);
}

}  // namespace game
