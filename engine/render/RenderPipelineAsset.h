#pragma once
#include "engine/reflect/DataAsset.h"

namespace engine {

class LoadReport;
template <class T>
class TypeBuilder;

// What one quality level asks of the renderer, as content ({"asset": "RenderPipelineAsset", "fields": {...}}):
// the renderer reads the current level's (QualitySettings::CurrentPipeline) every frame.
class RenderPipelineAsset : public DataAsset {
 public:
  static constexpr int MAX_SHADOW_RESOLUTION = 8192;

  // The main light's shadow map: drawn at all, its size in texels (a side), and how far from the camera it
  // reaches at most (a scene may ask for less: RenderSettings' shadow distance).
  bool mainLightShadows = true;
  int shadowResolution = 2048;
  float shadowDistance = 50.0f;
  // Four shadow-map taps per lookup (soft edges) or one.
  bool softShadows = true;
  // Samples per pixel of the screen's picture (1: none, 2, 4 or 8).
  int msaaSampleCount = 1;
  // Point, spot and further directional lights per object (0 to 8).
  int maxAdditionalLights = 4;

  static void Reflect(TypeBuilder<RenderPipelineAsset>& type);
  void OnLoaded(LoadReport& report) override;
};

}  // namespace engine
