/*
 * Registers the fields of a picture primitive and tests whether a point lies in it, the question
 * Sprite::RasteriseNow asks for each subsample. Boundaries count as inside for the kinds other
 * than polygon.
 */
#include "engine/ui/SpriteShape.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void SpriteShape::Reflect(TypeBuilder<SpriteShape>& type) {
  type.Field("kind", &SpriteShape::kind, SpriteShapeKind::Rect)
      .Field("center", &SpriteShape::center, Vector2(0.0f))
      .Field("size", &SpriteShape::size, Vector2(0.0f))
      .Field("radius", &SpriteShape::radius, 0.0f)
      .Field("thickness", &SpriteShape::thickness, 0.0f)
      .Field("points", &SpriteShape::points)
      .Field("color", &SpriteShape::color, Color(1.0f))
      .Field("cutOut", &SpriteShape::cutOut, false);
}

bool SpriteShape::Contains(const Vector2& point) const {
  const Vector2 offset = point - center;
  switch (kind) {
    case SpriteShapeKind::Rect: return std::abs(offset.x) <= 0.5f * size.x && std::abs(offset.y) <= 0.5f * size.y;
    case SpriteShapeKind::RoundedRect: {
      // The radius is held to half the shorter side: a 20 × 10 shape with radius 50 uses 5 and
      // becomes a pill.
      const float r = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
      // Distance past the corner circle's centre, zero along the straight parts. For that pill,
      // offset (9, 4) gives (4, 4), and 32 > 25 puts it outside.
      const Vector2 inner = glm::max(glm::abs(offset) - (0.5f * size - Vector2(r)), Vector2(0.0f));
      return std::abs(offset.x) <= 0.5f * size.x && std::abs(offset.y) <= 0.5f * size.y &&
             glm::dot(inner, inner) <= r * r;
    }
    case SpriteShapeKind::Circle: return glm::dot(offset, offset) <= 0.25f * size.x * size.x;
    case SpriteShapeKind::Ring: {
      const float outer = 0.5f * size.x;
      // A band thicker than the radius leaves no hole, giving a full disc.
      const float inner = std::max(outer - thickness, 0.0f);
      const float d2 = glm::dot(offset, offset);
      return d2 <= outer * outer && d2 >= inner * inner;
    }
    case SpriteShapeKind::Polygon: {
      bool inside = false;
      const size_t count = points.size();
      // j trails i by one and starts at the last point, which closes the outline.
      for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const Vector2& a = points[i];
        const Vector2& b = points[j];
        // Comparing with > at both ends counts a shared vertex once and skips horizontal edges,
        // which would divide by zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
          inside = !inside;
      }
      return inside;
    }
  }
  return false;
}

}  // namespace engine
