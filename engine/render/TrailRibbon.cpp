/*
 * Keeps a trail's points in the order they were laid and turns them into a camera-facing band.
 * Advance drops old points from the front and adds new ones at the back; AppendTriangles walks
 * them backwards, newest first, without changing them. Both must be given times from the same
 * clock, since ages are differences between the two.
 */
#include "engine/render/TrailRibbon.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/render/TrailSettings.h"

namespace engine {
namespace {

// Writes 3 + 4 + 2 floats, which must stay equal to VERTEX_FLOATS.
void PushVertex(std::vector<float>& out, const Vector3& p, const Color& c, float u, float v) {
  out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, v});
}

}  // namespace

void TrailRibbon::Advance(const Vector3& head, float now, const TrailSettings& settings, bool emitting) {
  const float lifetime = std::max(settings.time, 0.0f);
  // Points are in time order, so the first one still alive ends the expired run. With a lifetime
  // of 0.5 at time 2.0, a point from 1.4 goes and one from 1.5 stays.
  const auto expired =
      std::find_if(points.begin(), points.end(), [&](const Point& p) { return now - p.time <= lifetime; });
  points.erase(points.begin(), expired);
  if (!emitting) return;
  const float spacing = std::max(settings.minVertexDistance, 0.0f);
  // The first point is laid at once. With a spacing of 0 a point is added on each emitting call,
  // even when the head stands still.
  if (points.empty() || glm::distance(points.back().position, head) >= spacing) points.push_back({head, now});
}

void TrailRibbon::AppendTriangles(const Vector3* head, float now, const TrailSettings& settings, const Color& tint,
                                  const Vector3& cameraPosition, std::vector<float>& out) const {
  // The places along the ribbon, head first, with their share of the trail's life.
  thread_local std::vector<Point> places;
  places.clear();
  if (head) places.push_back({*head, now});
  // Skips points that coincide with the last place kept, as happens when Advance has just laid one
  // at the head; a segment without length has no direction.
  for (auto it = points.rbegin(); it != points.rend(); ++it)
    if (places.empty() || glm::distance(places.back().position, it->position) > 1e-4f) places.push_back(*it);
  if (places.size() < 2) return;
  // Kept above zero because ages are divided by it.
  const float lifetime = std::max(settings.time, 1e-4f);

  Vector3 lastSide(0.0f);
  Vector3 previousLeft(0.0f), previousRight(0.0f);
  Color previousColor(0.0f);
  float previousU = 0.0f;
  for (size_t i = 0; i < places.size(); ++i) {
    const Vector3& p = places[i].position;
    const Vector3& before = places[i == 0 ? 0 : i - 1].position;
    const Vector3& after = places[std::min(i + 1, places.size() - 1)].position;
    // Inner places take their direction from both neighbours, which smooths the bends; the two
    // ends use their single neighbour.
    const Vector3 along = before - after;
    // Perpendicular to both the ribbon and the line of sight, so the band turns its flat side to
    // the camera.
    Vector3 side = glm::cross(along, p - cameraPosition);
    const float length = glm::length(side);
    // Seen end-on the band has no side of its own: it keeps the last one.
    side = length > 1e-6f ? side / length : lastSide;
    lastSide = side;
    const float t = std::clamp((now - places[i].time) / lifetime, 0.0f, 1.0f);
    const Vector3 half = side * (settings.WidthAt(t) * 0.5f);
    const Vector3 left = p - half, right = p + half;
    const Color color = settings.ColorAt(t) * tint;
    // The first place only fills the previous values. Three places give two segments: 12 vertices,
    // 108 floats.
    if (i > 0) {
      PushVertex(out, previousLeft, previousColor, previousU, 0.0f);
      PushVertex(out, previousRight, previousColor, previousU, 1.0f);
      PushVertex(out, right, color, t, 1.0f);
      PushVertex(out, previousLeft, previousColor, previousU, 0.0f);
      PushVertex(out, right, color, t, 1.0f);
      PushVertex(out, left, color, t, 0.0f);
    }
    previousLeft = left;
    previousRight = right;
    previousColor = color;
    previousU = t;
  }
}

}  // namespace engine
