#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

template <class T>
class TypeBuilder;

enum class SpriteShapeKind : uint8_t { Rect, RoundedRect, Circle, Ring, Polygon };

// One primitive of a sprite's picture, in the sprite's pixels (origin bottom left, y up). Primitives paint in
// order over each other; a cut-out one clears what lies under it instead.
struct SpriteShape {
  SpriteShapeKind kind = SpriteShapeKind::Rect;
  Vector2 center{0.0f};         // rect, roundedRect, circle, ring
  Vector2 size{0.0f};           // rect and roundedRect: width and height; circle and ring: the diameter in x
  float radius = 0.0f;          // roundedRect: corner radius
  float thickness = 0.0f;       // ring: width of the band
  std::vector<Vector2> points;  // polygon, filled even-odd
  Color color{1.0f};
  bool cutOut = false;

  static void Reflect(TypeBuilder<SpriteShape>& type);
  // Whether the point is inside the primitive.
  bool Contains(const Vector2& point) const;
};

}  // namespace engine
