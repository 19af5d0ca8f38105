#pragma once
#include <cstdint>
#include <functional>

namespace engine {
class Scene;
}

namespace pedalwing {

class DemoGlider;

// The renderer's own test scene, ridden by its frame benchmark: a moonlit downhill more than 3 km long (low-poly
// ground in 100 m pieces, pine woods, houses with lit windows, rocks, a fence along the riding line), the moon
// with its shadow map, stars and fog, and a winged bicycle that rides and flies down it (DemoGlider), followed
// by the main camera. Everything is placed from one seed.
class TestScene {
 public:
  static constexpr float LENGTH = 3400.0f;        // metres of ground along x
  static constexpr float RIDING_PLANE_Z = 50.0f;  // the line the bicycle keeps to
  static constexpr const char* PALETTE = "data/environment/Test";

  // Builds the scene into scene; progress gets the share done (0..1) after each step.
  static DemoGlider& Build(engine::Scene& scene, int32_t seed, bool autopilot,
                           const std::function<void(float)>& progress = {});

  // Height of the ground, metres, at (x, z): a steady slope down along x with rolling bumps, rising into
  // hills on both sides of the riding line.
  static float GroundHeight(float x, float z);
  // Sets the scene-wide light, sky and fog of the moonlit palette (PALETTE of the current asset registry)
  // through a SceneEnvironment in the scene; an error, and the defaults, when it is not loaded.
  static void ApplyNightSettings(engine::Scene& scene);
};

}  // namespace pedalwing
