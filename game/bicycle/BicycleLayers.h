#pragma once

namespace game {

// The bicycle's physics layers. The ground, bridges and obstacles are on "Default"; the wheels' and the crash
// triggers' sensors feel only that, and the parts that come off in a crash never push the frame they left.
class BicycleLayers {
 public:
  BicycleLayers() = delete;

  static constexpr int BICYCLE = 8;
  static constexpr int WHEEL_SENSOR = 9;
  static constexpr int CRASH_SENSOR = 10;
  static constexpr int LOOSE_PART = 11;

  // Names the layers for content and for the physics world, and sets their collisions. Calling again is
  // harmless.
  static void Register();
};

}  // namespace game
