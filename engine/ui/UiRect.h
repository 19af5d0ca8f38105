#pragma once
#include "engine/core/MathTypes.h"

namespace engine {

// An axis-aligned rectangle: x, y is the bottom-left corner (y up, as the interface measures), then the size.
struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  float XMax() const { return x + width; }
  float YMax() const { return y + height; }
  Vector2 Min() const { return {x, y}; }
  Vector2 Max() const { return {x + width, y + height}; }
  Vector2 Size() const { return {width, height}; }
  Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so neighbouring rects leave no gap for a pointer to fall through.
  bool Contains(const Vector2& point) const {
    return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
  }
  bool operator==(const UiRect&) const = default;
};

}  // namespace engine
