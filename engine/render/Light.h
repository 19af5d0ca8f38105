#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

// A light from its object. Directional lights shine along the object's +z from infinitely far away (the sun or
// the moon); the brightest enabled one is the main light, which lights every surface and casts the shadows.
// Point lights shine from the object's position in every direction, spot lights along its +z in a cone (a
// lamp, a flashlight); both fade with the inverse square of the distance, windowed to nothing at range. They
// and any further directional lights are additional lights: each object is lit by the few that matter most
// to it (see RenderSystem), without shadows.
class Light : public Component {
 public:
  Light();
  ~Light() override;
  std::string TypeName() const override { return "Light"; }

  LightType type = LightType::Directional;
  Color color{1.0f};
  // Directional: the colour's scale. Point and spot: the colour's scale at 1 m (falling as 1/d² beyond).
  float intensity = 1.0f;
  // Point and spot: metres beyond which the light reaches nothing.
  float range = 10.0f;
  // Spot: the full angle of the cone, degrees; light fades from innerSpotAngle to nothing at spotAngle.
  float spotAngle = 30.0f;
  float innerSpotAngle = 20.0f;
  // The main directional light's shadows (other lights cast none).
  LightShadows shadows = LightShadows::Soft;
  // 0 no darkening in shadow, 1 only ambient light in shadow.
  float shadowStrength = 1.0f;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value) { enabled = value; }
  bool IsActiveAndEnabled() const;
  // The way the light travels, world space, unit length (directional and spot).
  Vector3 Direction() const;
  Vector3 Position() const;

  // How much of the light reaches a point distance metres away (point and spot, ignoring the cone): the
  // inverse square, windowed so it reaches 0 smoothly at range. 1 at 1 m for an unlimited range.
  static float DistanceAttenuation(float distance, float range);
  // How much of a spot light reaches a direction cosAngle off its axis: 1 inside the inner cone, 0 outside the
  // outer one, smooth between.
  static float ConeAttenuation(float cosAngle, float spotAngle, float innerSpotAngle);

  static void Reflect(TypeBuilder<Light>& type);

  // The brightest active, enabled directional light, or null.
  static Light* MainDirectional();
  static const std::vector<Light*>& AllLights();

 private:
  bool enabled = true;
};

}  // namespace engine
