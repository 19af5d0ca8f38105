#pragma once
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

struct TrailSettings;

// The points one trail has laid, newest last, and the ribbon through them: a band facing the camera from the
// emitter's current place (the head) back along the points, as triangles for the renderer.
class TrailRibbon {
 public:
  // Floats per ribbon vertex: position, colour (RGBA), uv (u 0 at the head to 1 at the end of life, v 0 and 1
  // across).
  static constexpr size_t VERTEX_FLOATS = 9;

  struct Point {
    Vector3 position;
    float time;
  };

  // Lays a point at head when emitting and it is minVertexDistance or more from the newest one; drops points
  // older than the settings' time.
  void Advance(const Vector3& head, float now, const TrailSettings& settings, bool emitting);
  void Clear() { points.clear(); }
  const std::vector<Point>& Points() const { return points; }

  // Appends the ribbon's triangles (6 vertices a segment) seen from cameraPosition, colours multiplied by tint.
  // With a head (the emitter still laying points) the ribbon starts there, else at the newest point. Nothing
  // for fewer than two places.
  void AppendTriangles(const Vector3* head, float now, const TrailSettings& settings, const Color& tint,
                       const Vector3& cameraPosition, std::vector<float>& out) const;

 private:
  std::vector<Point> points;
};

}  // namespace engine
