#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

// One segment of the physics debug view, in world space.
struct DebugLine {
  Vector3 from{0.0f};
  Vector3 to{0.0f};
  Color color{1.0f};
};

// What the debug view shows.
enum DebugDrawFlags : unsigned {
  DEBUG_DRAW_COLLIDERS = 1u,
  DEBUG_DRAW_CONTACTS = 2u,
  DEBUG_DRAW_JOINTS = 4u,
  DEBUG_DRAW_ALL = 7u,
};

}  // namespace engine
