/*
 * Blends the trail colour and describes the settings to the reflection system.
 */
#include "engine/render/TrailSettings.h"

#include <glm/common.hpp>

#include "engine/reflect/TypeBuilder.h"

namespace engine {

// With the default colours, t = 0.5 gives white at half alpha. Values outside 0 to 1 give the
// nearer end's colour.
Color TrailSettings::ColorAt(float t) const { return glm::mix(startColor, endColor, glm::clamp(t, 0.0f, 1.0f)); }

void TrailSettings::Reflect(TypeBuilder<TrailSettings>& type) {
  // Taking the defaults from a fresh object keeps them equal to the member initialisers.
  const TrailSettings defaults;
  type.Field("time", &TrailSettings::time, defaults.time)
      .Field("minVertexDistance", &TrailSettings::minVertexDistance, defaults.minVertexDistance)
      .Field("widthMultiplier", &TrailSettings::widthMultiplier, defaults.widthMultiplier)
      .Field("widthCurve", &TrailSettings::widthCurve)
      .Field("startColor", &TrailSettings::startColor, defaults.startColor)
      .Field("endColor", &TrailSettings::endColor, defaults.endColor);
}

}  // namespace engine
