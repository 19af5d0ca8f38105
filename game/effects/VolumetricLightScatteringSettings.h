#pragma once
#include "engine/core/MathTypes.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// The light shafts' settings, content of the feature's asset.
struct VolumetricLightScatteringSettings {
  // The occluder mask's size as a share of the picture's, a side.
  float resolutionScale = 0.5f;
  float intensity = 1.0f;
  // Where the rays start, in viewport units (0..1 across the picture, from the bottom left), unless followSun.
  engine::Vector2 center{0.5f, 0.5f};
  // How much of the way from a pixel to the centre its ray gathers (0..1).
  float blurWidth = 0.85f;
  // The rays start where the sun is on screen (and fade as the camera turns away from it) instead of at center.
  bool followSun = false;

  static void Reflect(engine::TypeBuilder<VolumetricLightScatteringSettings>& type);
};

}  // namespace game
