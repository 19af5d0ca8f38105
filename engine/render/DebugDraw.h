#pragma once
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/BoundingBox.h"

namespace engine {

// One end of a debug line segment.
struct DebugVertex {
  Vector3 position{0.0f};
  Color color{1.0f};
};

// Lines for debug views (colliders, contacts, paths): anyone adds segments during a frame; the render system
// draws them over the scene when its debug view is on, then forgets them. Without the debug view they are
// dropped at the end of the frame unseen, so callers need not check.
class DebugDraw {
 public:
  static void Line(const Vector3& from, const Vector3& to, const Color& color);
  static void Box(const BoundingBox& box, const Color& color);
  // Three short axis-aligned strokes through a point.
  static void Cross(const Vector3& point, float size, const Color& color);

  // Pairs of vertices, one segment each.
  static const std::vector<DebugVertex>& Vertices();
  static void Clear();
};

}  // namespace engine
