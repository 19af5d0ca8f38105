#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

// Which texture a vertex samples: every canvas draws from the sprite atlas and the glyph atlas at once, so a
// canvas's images and texts go out in one draw.
enum class UiPage : uint8_t { Sprite = 0, Glyph = 1 };

// One vertex of the interface, already on the screen in pixels.
struct UiVertex {
  Vector2 position;
  Vector2 uv;
  uint8_t color[4];
  float page;
};

// The vertices and triangles of one frame's interface, filled canvas by canvas.
class UiMesh {
 public:
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // A quad from four screen points (bottom-left, top-left, top-right, bottom-right) and their uvs.
  void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color, UiPage page);
  // A polygon fanned from its first point (radial fills).
  void AddFan(const std::vector<Vector2>& points, const std::vector<Vector2>& uvs, const Color& color, UiPage page);

  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
};

}  // namespace engine
