/*
 * Builds the interface's triangle list. Each shape appends its vertices, then indices offset by
 * the vertex count it found, so the order of calls is the drawing order. Textured quads also
 * record which index ranges need a texture of their own.
 */
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
void PackColor(const Color& color, uint8_t (&out)[4]) {
  // Clamping comes first because a value above 1 would not fit the byte; 0.5 gives 127.5, rounded
  // to 128.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
}
}  // namespace

void UiMesh::AddQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color, UiPage page) {
  const auto base = static_cast<uint32_t>(vertices.size());
  for (int i = 0; i < 4; ++i) {
    UiVertex& vertex = vertices.emplace_back();
    vertex.position = corners[i];
    vertex.uv = uvs[i];
    PackColor(color, vertex.color);
    vertex.page = static_cast<float>(page);
  }
  for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + index);
}

void UiMesh::AddTexturedQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color,
                             const RenderTexture& texture) {
  const size_t first = indices.size();
  AddQuad(corners, uvs, color, UiPage::Texture);
  // The last run must also end where this quad begins: after a run of indices 0 to 5 and an atlas
  // quad, first is 12 rather than 6, so a new run starts and the drawing order holds.
  if (!textureRuns.empty() && textureRuns.back().texture == &texture &&
      textureRuns.back().firstIndex + textureRuns.back().indexCount == first) {
    textureRuns.back().indexCount += indices.size() - first;
  } else {
    textureRuns.push_back({first, indices.size() - first, &texture});
  }
}

void UiMesh::AddFan(const std::vector<Vector2>& points, const std::vector<Vector2>& uvs, const Color& color,
                    UiPage page) {
  if (points.size() < 3 || uvs.size() != points.size()) return;
  const auto base = static_cast<uint32_t>(vertices.size());
  for (size_t i = 0; i < points.size(); ++i) {
    UiVertex& vertex = vertices.emplace_back();
    vertex.position = points[i];
    vertex.uv = uvs[i];
    PackColor(color, vertex.color);
    vertex.page = static_cast<float>(page);
  }
  // Five points make three triangles, all sharing the first point.
  for (uint32_t i = 1; i + 1 < points.size(); ++i) {
    indices.push_back(base);
    indices.push_back(base + i);
    indices.push_back(base + i + 1);
  }
}

}  // namespace engine
