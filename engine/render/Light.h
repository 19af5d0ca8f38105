#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

// A light from its object. Directional lights shine along the object's +z from infinitely far away (the sun or
// the moon); the brightest enabled one lights the scene and casts the shadows.
class Light : public Component {
 public:
  Light();
  ~Light() override;
  std::string TypeName() const override { return "Light"; }

  LightType type = LightType::Directional;
  Color color{1.0f};
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  // 0 no darkening in shadow, 1 only ambient light in shadow.
  float shadowStrength = 1.0f;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value) { enabled = value; }
  bool IsActiveAndEnabled() const;
  // The way the light travels, world space, unit length.
  Vector3 Direction() const;

  static void Reflect(TypeBuilder<Light>& type);

  // The brightest active, enabled directional light, or null.
  static Light* MainDirectional();
  static const std::vector<Light*>& AllLights();

 private:
  bool enabled = true;
};

}  // namespace engine
