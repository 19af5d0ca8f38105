#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class RenderTexture;

// Which texture a vertex samples: every canvas draws from the sprite atlas and the glyph atlas at once, so a
// canvas's images and texts go out in one draw. Texture: a texture of its own (a raw image), in a draw of its
// own, with uvs in fractions of it.
enum class UiPage : uint8_t { Sprite = 0, Glyph = 1, Texture = 2 };

// Triangles of the interface mesh that sample a texture of their own instead of the atlases.
struct UiTextureRun {
  size_t firstIndex;
  size_t indexCount;
  const RenderTexture* texture;
};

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
    textureRuns.clear();
  }
  // A quad from four screen points (bottom-left, top-left, top-right, bottom-right) and their uvs.
  void AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color, UiPage page);
  // A polygon fanned from its first point (radial fills).
  void AddFan(const std::vector<Vector2>& points, const std::vector<Vector2>& uvs, const Color& color, UiPage page);
  // A quad sampling texture (uvs 0..1): joins the last run when that is of the same texture, else starts one.
  void AddTexturedQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color,
                       const RenderTexture& texture);

  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  // In index order; indices outside every run sample the atlases.
  std::vector<UiTextureRun> textureRuns;
};

}  // namespace engine
