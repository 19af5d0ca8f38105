#pragma once
#include "engine/core/MathTypes.h"
#include "engine/reflect/DataAsset.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class LoadReport;
template <class T>
class TypeBuilder;

// A scene's palette as content: ambient light, sky, fog and how far shadows reach, what RenderSettings holds
// for the scene ({"asset": "EnvironmentProfile", "fields": {...}}). A SceneEnvironment applies it; fields not
// written keep RenderSettings' defaults.
class EnvironmentProfile : public DataAsset {
 public:
  Color ambientSkyColor = RenderSettings().ambientSkyColor;
  Color ambientGroundColor = RenderSettings().ambientGroundColor;
  SkySettings sky;
  FogSettings fog;
  float shadowDistance = ShadowSettings().distance;

  // Sets what the profile holds; the rest of settings (shadow biases, map size) stays.
  void ApplyTo(RenderSettings& settings) const;

  static void Reflect(TypeBuilder<EnvironmentProfile>& type);
  void OnLoaded(LoadReport& report) override;
};

}  // namespace engine
