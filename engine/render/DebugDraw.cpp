/*
 * Gathers coloured line segments in one static list that every caller shares. Box and Cross break
 * their shapes into calls to Line, the one place that adds vertices. Vertices hands out the list
 * itself rather than a copy, so a later Line or Clear changes what the reader sees.
 */
#include "engine/render/DebugDraw.h"

namespace engine {
namespace {
std::vector<DebugVertex>& Store() {
  static std::vector<DebugVertex> vertices;
  return vertices;
}
// A forgotten Clear must not grow without end: the oldest frame's lines are the ones to lose.
constexpr size_t MAX_VERTICES = 1u << 20;
}  // namespace

void DebugDraw::Line(const Vector3& from, const Vector3& to, const Color& color) {
  auto& vertices = Store();
  // Empties the whole list, not just its oldest part. Vertices go in as pairs and the limit is
  // even, so a segment is never split.
  if (vertices.size() >= MAX_VERTICES) vertices.clear();
  vertices.push_back({from, color});
  vertices.push_back({to, color});
}

void DebugDraw::Box(const BoundingBox& box, const Color& color) {
  if (box.IsEmpty()) return;
  const Vector3& a = box.min;
  const Vector3& b = box.max;
  const Vector3 corners[8] = {{a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z},
                              {a.x, b.y, a.z}, {b.x, b.y, a.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}};
  // Corners 0 to 3 go round the face at min y, 4 to 7 lie above them. For i = 3 the edges are 3-0,
  // 7-4 and 3-7; four rounds give all 12.
  for (int i = 0; i < 4; ++i) {
    Line(corners[i], corners[(i + 1) % 4], color);
    Line(corners[i + 4], corners[(i + 1) % 4 + 4], color);
    Line(corners[i], corners[i + 4], color);
  }
}

void DebugDraw::Cross(const Vector3& point, float size, const Color& color) {
  const float h = size * 0.5f;
  Line(point - Vector3(h, 0, 0), point + Vector3(h, 0, 0), color);
  Line(point - Vector3(0, h, 0), point + Vector3(0, h, 0), color);
  Line(point - Vector3(0, 0, h), point + Vector3(0, 0, h), color);
}

const std::vector<DebugVertex>& DebugDraw::Vertices() { return Store(); }

void DebugDraw::Clear() { Store().clear(); }

}  // namespace engine
