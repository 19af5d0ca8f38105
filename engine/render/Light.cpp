/*
 * Keeps a static list of the lights that exist and computes how their light falls off. Constructor
 * and destructor maintain the list, which holds plain pointers and owns nothing. It includes
 * disabled and inactive lights, so users of AllLights must filter with IsActiveAndEnabled, as
 * MainDirectional does.
 */
#include "engine/render/Light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
std::vector<Light*>& Registry() {
  static std::vector<Light*> lights;
  return lights;
}
// Closer than this a light counts as this close: a surface touching the bulb is bright, not infinite.
constexpr float NEAREST_DISTANCE = 0.01f;
}  // namespace

Light::Light() { Registry().push_back(this); }

Light::~Light() {
  auto& lights = Registry();
  lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
}

// The order matters: the scene object is asked for only once the light is attached.
bool Light::IsActiveAndEnabled() const { return enabled && IsAttached() && GetSceneObject().ActiveInHierarchy(); }

Vector3 Light::Direction() const { return glm::normalize(GetTransform().Rotation() * Vector3(0.0f, 0.0f, 1.0f)); }

Vector3 Light::Position() const { return GetTransform().Position(); }

float Light::DistanceAttenuation(float distance, float range) {
  // The same terms as the lit shader: (1 − (d/r)⁴)² / d², so the light ends at range without a visible edge.
  const float squared = std::max(distance * distance, NEAREST_DISTANCE * NEAREST_DISTANCE);
  // A zero, negative or NaN range gives no light and never reaches the division.
  if (!(range > 0.0f)) return 0.0f;
  // The ratio is already squared, so squaring it again gives (d/r)⁴. At 5 m with range 10 it is
  // 0.25, the window 0.9375 and the result about 0.035.
  const float ratio = squared / (range * range);
  const float window = std::clamp(1.0f - ratio * ratio, 0.0f, 1.0f);
  return window * window / squared;
}

float Light::ConeAttenuation(float cosAngle, float spotAngle, float innerSpotAngle) {
  const float cosOuter = std::cos(glm::radians(std::clamp(spotAngle, 0.0f, 179.0f) * 0.5f));
  const float cosInner = std::cos(glm::radians(std::clamp(innerSpotAngle, 0.0f, spotAngle) * 0.5f));
  // The floor avoids dividing by zero when both angles are equal; the edge is then nearly hard.
  const float scale = 1.0f / std::max(cosInner - cosOuter, 1e-4f);
  // With angles 30 and 20 the cosines are about 0.966 and 0.985; a cosAngle of 0.9754 gives t near
  // 0.5 and returns about 0.25.
  const float t = std::clamp((cosAngle - cosOuter) * scale, 0.0f, 1.0f);
  return t * t;
}

void Light::Reflect(TypeBuilder<Light>& type) {
  type.Field("type", &Light::type, LightType::Directional)
      .Field("color", &Light::color, Color(1.0f))
      .Field("intensity", &Light::intensity, 1.0f)
      .Field("range", &Light::range, 10.0f)
      .Field("spotAngle", &Light::spotAngle, 30.0f)
      .Field("innerSpotAngle", &Light::innerSpotAngle, 20.0f)
      .Field("shadows", &Light::shadows, LightShadows::Soft)
      .Field("shadowStrength", &Light::shadowStrength, 1.0f)
      .Field("enabled", &Light::enabled, true);
}

Light* Light::MainDirectional() {
  Light* best = nullptr;
  for (Light* light : Registry()) {
    if (light->type != LightType::Directional || !light->IsActiveAndEnabled()) continue;
    // Compares intensity alone, not colour; on a tie the light created first stays.
    if (!best || light->intensity > best->intensity) best = light;
  }
  return best;
}

const std::vector<Light*>& Light::AllLights() { return Registry(); }

}  // namespace engine
