#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {
std::vector<Light*>& Registry() {
  static std::vector<Light*> lights;
  return lights;
}
}  // namespace

Light::Light() { Registry().push_back(this); }

Light::~Light() {
  auto& lights = Registry();
  lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
}

bool Light::IsActiveAndEnabled() const { return enabled && IsAttached() && GetSceneObject().ActiveInHierarchy(); }

Vector3 Light::Direction() const { return glm::normalize(GetTransform().Rotation() * Vector3(0.0f, 0.0f, 1.0f)); }

void Light::Reflect(TypeBuilder<Light>& type) {
  type.Field("type", &Light::type, LightType::Directional)
      .Field("color", &Light::color, Color(1.0f))
      .Field("intensity", &Light::intensity, 1.0f)
      .Field("shadows", &Light::shadows, LightShadows::Soft)
      .Field("shadowStrength", &Light::shadowStrength, 1.0f)
      .Field("enabled", &Light::enabled, true);
}

Light* Light::MainDirectional() {
  Light* best = nullptr;
  for (Light* light : Registry()) {
    if (light->type != LightType::Directional || !light->IsActiveAndEnabled()) continue;
    if (!best || light->intensity > best->intensity) best = light;
  }
  return best;
}

const std::vector<Light*>& Light::AllLights() { return Registry(); }

}  // namespace engine
