/*
 * Copies a profile's palette into the render settings, describes its fields to the reflection
 * system and checks loaded values. OnLoaded only reports bad values and leaves them as they are;
 * ApplyTo copies without checking.
 */
#include "engine/render/EnvironmentProfile.h"

#include "engine/reflect/LoadReport.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

void EnvironmentProfile::ApplyTo(RenderSettings& settings) const {
  settings.ambientSkyColor = ambientSkyColor;
  settings.ambientGroundColor = ambientGroundColor;
  settings.sky = sky;
  settings.fog = fog;
  settings.shadows.distance = shadowDistance;
}

void EnvironmentProfile::Reflect(TypeBuilder<EnvironmentProfile>& type) {
  // Defaults come from a fresh RenderSettings, as the member initialisers do, so the two cannot
  // drift apart.
  const RenderSettings defaults;
  type.Field("ambientSkyColor", &EnvironmentProfile::ambientSkyColor, defaults.ambientSkyColor)
      .Field("ambientGroundColor", &EnvironmentProfile::ambientGroundColor, defaults.ambientGroundColor)
      .Field("sky", &EnvironmentProfile::sky)
      .Field("fog", &EnvironmentProfile::fog)
      .Field("shadowDistance", &EnvironmentProfile::shadowDistance, defaults.shadows.distance);
}

void EnvironmentProfile::OnLoaded(LoadReport& report) {
  // Written as a negated comparison so that NaN, for which every comparison is false, fails too.
  if (!(shadowDistance >= 0.0f)) report.Fail("shadowDistance", "must be 0 or more");
  if (!(fog.density >= 0.0f)) report.Fail("fog.density", "must be 0 or more");
  if (!(fog.maxOpacity >= 0.0f && fog.maxOpacity <= 1.0f)) report.Fail("fog.maxOpacity", "must be from 0 to 1");
}

}  // namespace engine
