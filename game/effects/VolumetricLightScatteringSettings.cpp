/*
 * Describes the light shafts' settings to the reflection system, each field with its default
 * value.
 */
#include "game/effects/VolumetricLightScatteringSettings.h"

#include "engine/reflect/TypeBuilder.h"

namespace game {

void VolumetricLightScatteringSettings::Reflect(engine::TypeBuilder<VolumetricLightScatteringSettings>& type) {
  // The defaults are read from a default-constructed object, so the member initialisers stay the
  // one place to change them; blurWidth, for example, registers with 0.85.
  const VolumetricLightScatteringSettings defaults;
  type.Field("resolutionScale", &VolumetricLightScatteringSettings::resolutionScale, defaults.resolutionScale)
      .Field("intensity", &VolumetricLightScatteringSettings::intensity, defaults.intensity)
      .Field("center", &VolumetricLightScatteringSettings::center, defaults.center)
      .Field("blurWidth", &VolumetricLightScatteringSettings::blurWidth, defaults.blurWidth)
      .Field("followSun", &VolumetricLightScatteringSettings::followSun, defaults.followSun);
}

}  // namespace game
