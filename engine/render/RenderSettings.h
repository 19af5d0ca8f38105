#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

template <class T>
class TypeBuilder;

// Distance fog, applied by the built-in shaders: opacity = min(maxOpacity, 1 − e^(−density · (d − startDistance)))
// for a surface d metres from the camera, blended towards color.
struct FogSettings {
  bool enabled = false;
  Color color{0.16f, 0.22f, 0.38f, 1.0f};
  float density = 0.004f;
  float startDistance = 0.0f;
  float maxOpacity = 1.0f;

  static void Reflect(TypeBuilder<FogSettings>& type);
};

// The sky cameras clear to with CameraClearFlags::Sky: a gradient from the horizon to the zenith above and to
// the ground colour below, a disc where the main light comes from (the moon or the sun) and stars.
struct SkySettings {
  Color zenithColor{0.03f, 0.05f, 0.16f, 1.0f};
  Color horizonColor{0.16f, 0.22f, 0.38f, 1.0f};
  Color groundColor{0.05f, 0.07f, 0.14f, 1.0f};
  // Angular diameter of the disc, degrees; 0 hides it.
  float discSize = 4.0f;
  Color discColor{0.95f, 0.93f, 0.82f, 1.0f};
  // Strength of the halo around the disc.
  float discGlow = 0.35f;
  // Share of the sky's cells holding a star (0 none), and how bright they get.
  float starDensity = 0.0f;
  float starBrightness = 0.8f;

  static void Reflect(TypeBuilder<SkySettings>& type);
};

struct ShadowSettings {
  // Shadows are drawn up to this far from the camera; the map covers that much of the view.
  float distance = 40.0f;
  int resolution = 2048;
  // Depth offset against acne: constant and slope-scaled, in the GL's polygon-offset units.
  float depthBias = 1.5f;
  float slopeBias = 2.0f;
  // Push of the lookup point along the surface normal, in shadow-map texels.
  float normalOffset = 1.5f;
};

// Scene-wide lighting, sky, fog and shadows, read by the render system each frame. A scene's palette comes
// from content (an EnvironmentProfile, applied by the scene's SceneEnvironment); game code may change them
// after (a component such as the fog controller). Reset() restores the defaults, for
// scene changes and tests.
struct RenderSettings {
  // Ambient light from above and from below; a surface gets the mix its normal faces.
  Color ambientSkyColor{0.22f, 0.26f, 0.40f, 1.0f};
  Color ambientGroundColor{0.10f, 0.10f, 0.16f, 1.0f};
  FogSettings fog;
  SkySettings sky;
  ShadowSettings shadows;

  static RenderSettings& Active();
  static void Reset();
};

}  // namespace engine
