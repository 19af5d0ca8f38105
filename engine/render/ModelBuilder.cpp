/*
 * Turns model parts into one flat-shaded triangle mesh. Build checks each part, adds its estimated
 * triangles to a running total and has AddPart put it into the mesh of its material slot; the
 * slots are then joined in order as sub-meshes. AddPart gets a list of convex faces from Extrude
 * or Lathe, turns them outward by the sign of their volume, places them and cuts each into
 * triangles with vertices of its own. The first problem found ends the build with an empty mesh.
 */
#include "engine/render/ModelBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;

// A planar convex face, counter-clockwise seen from outside.
using Face = std::vector<Vector3>;

// The z of the 3D cross product: positive when b lies counter-clockwise of a, zero when the two
// are parallel.
float Cross2(const Vector2& a, const Vector2& b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. The square
// (0,0), (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 and halves to 1.
float SignedArea(const std::vector<Vector2>& points) {
  float area = 0.0f;
  for (size_t i = 0; i < points.size(); ++i) area += Cross2(points[i], points[(i + 1) % points.size()]);
  return area * 0.5f;
}

// Drops points equal to the one before and closing points equal to the first, so a square given as
// five points with its first corner repeated becomes four. A point met again further round the
// outline stays.
std::vector<Vector2> WithoutRepeats(const std::vector<Vector2>& points) {
  std::vector<Vector2> unique;
  for (const Vector2& point : points)
    if (unique.empty() || unique.back() != point) unique.push_back(point);
  while (unique.size() > 1 && unique.front() == unique.back()) unique.pop_back();
  return unique;
}

// Whether segments ab and cd touch or cross.
bool SegmentsMeet(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
  const auto side = [](const Vector2& p, const Vector2& q, const Vector2& r) { return Cross2(q - p, r - p); };
  // d1 and d2 tell on which side of cd the ends of ab lie, d3 and d4 the same for the ends of cd
  // against ab. A true crossing needs strictly opposite signs in both pairs.
  const float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  const auto onSegment = [](const Vector2& p, const Vector2& q, const Vector2& r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  // A zero means an end lies on the other segment's line, and the box test then tells whether it
  // lies on the segment itself. For (0,0)-(2,0) and (1,0)-(1,1), d3 is 0 and (1,0) is within the
  // first segment, so they meet.
  return (d1 == 0 && onSegment(c, d, a)) || (d2 == 0 && onSegment(c, d, b)) || (d3 == 0 && onSegment(a, b, c)) ||
         (d4 == 0 && onSegment(a, b, d));
}

// Edge i runs from point i to point i + 1, and every pair of edges that are not neighbours is
// tested, so the cost grows with the square of the point count. Repeats must be gone already: the
// edges on either side of a zero-length edge would count as strangers that touch.
bool CrossesItself(const std::vector<Vector2>& points) {
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      // Neighbouring edges share a corner by design.
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      if (SegmentsMeet(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n])) return true;
    }
  }
  return false;
}

// Needs a, b and c counter-clockwise. Points on the border count as inside.
bool InsideOrOn(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
  return Cross2(b - a, p - a) >= 0.0f && Cross2(c - b, p - b) >= 0.0f && Cross2(a - c, p - c) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise polygon into triangles (indices into points).
std::optional<std::vector<size_t>> Triangulate(const std::vector<Vector2>& points) {
  std::vector<size_t> remaining(points.size());
  for (size_t i = 0; i < remaining.size(); ++i) remaining[i] = i;
  std::vector<size_t> triangles;
  // Each pass removes one corner, either a straight one or an ear: a left turn whose triangle
  // holds no other remaining point. A square 0, 1, 2, 3 loses corner 0 first, giving triangle (3,
  // 0, 1), and the remaining 1, 2, 3 form the last one.
  while (remaining.size() > 3) {
    const size_t m = remaining.size();
    bool clipped = false;
    for (size_t k = 0; k < m && !clipped; ++k) {
      const size_t i0 = remaining[(k + m - 1) % m], i1 = remaining[k], i2 = remaining[(k + 1) % m];
      const Vector2 &a = points[i0], &b = points[i1], &c = points[i2];
      const float turn = Cross2(b - a, c - b);
      if (turn == 0.0f) {
        // A corner on a straight run adds no area: drop it.
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
        clipped = true;
        break;
      }
      // A right turn is a dent in a counter-clockwise outline, so its triangle would lie outside.
      if (turn < 0.0f) continue;
      bool empty = true;
      for (const size_t other : remaining) {
        if (other == i0 || other == i1 || other == i2) continue;
        const Vector2& p = points[other];
        // A point at the very place of a corner would count as on the border and block the ear for
        // nothing.
        if (p == a || p == b || p == c) continue;
        if (InsideOrOn(p, a, b, c)) {
          empty = false;
          break;
        }
      }
      if (!empty) continue;
      triangles.insert(triangles.end(), {i0, i1, i2});
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
      clipped = true;
    }
    // A full round found nothing to remove. The caller gets no triangles at all instead of a
    // half-covered cap.
    if (!clipped) return std::nullopt;
  }
  // The last three corners can lie on one line, and then add no triangle.
  if (Cross2(points[remaining[1]] - points[remaining[0]], points[remaining[2]] - points[remaining[1]]) > 0.0f)
    triangles.insert(triangles.end(), {remaining[0], remaining[1], remaining[2]});
  return triangles;
}

// A profile in x-y pushed along z from −depth/2 to +depth/2, capped at both ends.
std::optional<ModelBuilder::Problem> Extrude(std::vector<Vector2> profile, float depth, std::vector<Face>& faces) {
  // The order matters from here on: repeats would upset the crossing test, and the winding must be
  // settled before the triangles are cut.
  profile = WithoutRepeats(profile);
  if (profile.size() < 3) return ModelBuilder::Problem{"profile", "needs at least 3 distinct points"};
  const float area = SignedArea(profile);
  // Written as a negation so that NaN is refused along with zero.
  if (!(std::fabs(area) > 0.0f)) return ModelBuilder::Problem{"profile", "encloses no area"};
  if (CrossesItself(profile)) return ModelBuilder::Problem{"profile", "crosses itself"};
  // Triangulate clips left turns only, and the caps and sides below get their outward winding from
  // a counter-clockwise profile.
  if (area < 0.0f) std::reverse(profile.begin(), profile.end());
  const std::optional<std::vector<size_t>> triangles = Triangulate(profile);
  if (!triangles) return ModelBuilder::Problem{"profile", "cannot be cut into triangles"};
  const float front = depth * 0.5f;
  const float back = -front;
  for (size_t t = 0; t < triangles->size(); t += 3) {
    const Vector2 &a = profile[(*triangles)[t]], &b = profile[(*triangles)[t + 1]], &c = profile[(*triangles)[t + 2]];
    faces.push_back({Vector3(a, front), Vector3(b, front), Vector3(c, front)});
    // The back cap faces the other way, so its corners run in reverse.
    faces.push_back({Vector3(c, back), Vector3(b, back), Vector3(a, back)});
  }
  for (size_t i = 0; i < profile.size(); ++i) {
    const Vector2& a = profile[i];
    const Vector2& b = profile[(i + 1) % profile.size()];
    // One quad per profile edge. Its front edge runs from b to a, against the front cap's a to b,
    // which keeps the winding consistent across the shared edge.
    faces.push_back({Vector3(a, front), Vector3(a, back), Vector3(b, back), Vector3(b, front)});
  }
  return std::nullopt;
}

Face WithoutRepeatedCorners(const Face& face) {
  Face unique;
  for (const Vector3& point : face)
    if (unique.empty() || unique.back() != point) unique.push_back(point);
  while (unique.size() > 1 && unique.front() == unique.back()) unique.pop_back();
  return unique;
}

// A profile of (radius, y) points turned about the y axis. Ends off the axis get a flat cap, unless the
// profile closes on itself (a ring).
void Lathe(std::vector<Vector2> profile, int segments, std::vector<Face>& faces) {
  // Unlike WithoutRepeats, this keeps a last point equal to the first, because that is how a ring
  // is recognised below.
  profile = [&] {
    std::vector<Vector2> unique;
    for (const Vector2& point : profile)
      if (unique.empty() || unique.back() != point) unique.push_back(point);
    return unique;
  }();
  if (profile.size() < 2) return;
  const bool closed = profile.size() > 2 && profile.front() == profile.back();
  std::vector<float> cosines(static_cast<size_t>(segments)), sines(static_cast<size_t>(segments));
  for (int j = 0; j < segments; ++j) {
    const float angle = 2.0f * PI * static_cast<float>(j) / static_cast<float>(segments);
    cosines[static_cast<size_t>(j)] = std::cos(angle);
    sines[static_cast<size_t>(j)] = std::sin(angle);
  }
  const auto at = [&](const Vector2& point, int j) {
    // Column number segments wraps to column 0, so the seam reuses exactly the same coordinates
    // and leaves no crack from rounding.
    const auto s = static_cast<size_t>(j % segments);
    return Vector3(point.x * cosines[s], point.y, point.x * sines[s]);
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int j = 0; j < segments; ++j) {
      // On the axis both columns give the same point, so a quad with one end there becomes a
      // triangle. An edge lying wholly on the axis collapses to two points and is dropped.
      Face face = WithoutRepeatedCorners(
          {at(profile[i], j), at(profile[i], j + 1), at(profile[i + 1], j + 1), at(profile[i + 1], j)});
      if (face.size() >= 3) faces.push_back(std::move(face));
    }
  }
  if (closed) return;
  // Caps run against the neighbouring side faces, so the whole surface winds one way.
  if (profile.front().x > 0.0f) {
    Face cap;
    // Counts down because the side faces run their first edge from j to j + 1; the cap has to pass
    // it the other way. The cap at the far end counts up for the same reason.
    for (int j = segments; j > 0; --j) cap.push_back(at(profile.front(), j));
    faces.push_back(std::move(cap));
  }
  if (profile.back().x > 0.0f) {
    Face cap;
    for (int j = 0; j < segments; ++j) cap.push_back(at(profile.back(), j));
    faces.push_back(std::move(cap));
  }
}

// Gives steps + 1 points, both ends included, as (radius, y) pairs for Lathe. Steps must be at
// least 1. From -90 to 90 degrees with radius 1 and 2 steps, the points are (0,-1), (1,0) and
// (0,1).
std::vector<Vector2> Arc(float centreY, float radius, float fromDegrees, float toDegrees, int steps) {
  std::vector<Vector2> points;
  for (int k = 0; k <= steps; ++k) {
    const float degrees = fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(k) / static_cast<float>(steps);
    const float angle = degrees * PI / 180.0f;
    // The poles sit exactly on the axis, so their faces close without slivers.
    const float r = (degrees == -90.0f || degrees == 90.0f) ? 0.0f : radius * std::cos(angle);
    const float y = degrees == -90.0f ? -radius : degrees == 90.0f ? radius : radius * std::sin(angle);
    points.emplace_back(r, centreY + y);
  }
  return points;
}

// Six times the enclosed volume, summed over tetrahedra from the origin; only the sign is used.
// Positive means the faces wind outward. The faces must form a closed surface, or the result would
// depend on where the origin lies.
double SignedVolume(const std::vector<Face>& faces) {
  double volume = 0.0;
  for (const Face& face : faces)
    for (size_t k = 1; k + 1 < face.size(); ++k)
      volume += glm::dot(glm::dvec3(face[0]), glm::cross(glm::dvec3(face[k]), glm::dvec3(face[k + 1])));
  return volume;
}

// False for NaN, since both comparisons fail.
bool Within(float value, float low, float high) { return value >= low && value <= high; }

std::optional<ModelBuilder::Problem> CheckLength(const char* field, float value, bool positive) {
  // The negated test refuses NaN as well as zero and negative values.
  if (positive && !(value > 0.0f)) return ModelBuilder::Problem{field, "must be greater than 0"};
  if (std::fabs(value) > ModelBuilder::MAX_LENGTH)
    return ModelBuilder::Problem{field, fmt::format("must be at most {} in size", ModelBuilder::MAX_LENGTH)};
  return std::nullopt;
}

std::optional<ModelBuilder::Problem> CheckVector(const char* field, const Vector3& value, bool positive) {
  for (int i = 0; i < 3; ++i) {
    if (positive && !(value[i] > 0.0f)) return ModelBuilder::Problem{field, "every component must be greater than 0"};
    if (std::fabs(value[i]) > ModelBuilder::MAX_LENGTH)
      return ModelBuilder::Problem{field,
                                   fmt::format("every component must be at most {} in size", ModelBuilder::MAX_LENGTH)};
  }
  return std::nullopt;
}

std::optional<ModelBuilder::Problem> CheckCount(const char* field, int value, int low, int high) {
  if (value < low || value > high) return ModelBuilder::Problem{field, fmt::format("must be from {} to {}", low, high)};
  return std::nullopt;
}

std::optional<ModelBuilder::Problem> CheckParameters(const ModelPart& part) {
  std::optional<ModelBuilder::Problem> problem;
  // Keeps the earliest problem: every check passed to it still runs, but later findings are
  // discarded. Checks that do not go through it test problem themselves.
  const auto first = [&](std::optional<ModelBuilder::Problem> found) {
    if (!problem && found) problem = std::move(found);
  };
  first(CheckVector("position", part.position, false));
  first(CheckVector("scale", part.scale, false));
  first(CheckCount("materialSlot", part.materialSlot, 0, ModelBuilder::MAX_MATERIAL_SLOTS - 1));
  for (int i = 0; i < 3 && !problem; ++i)
    if (std::fabs(part.scale[i]) < 1e-6f) problem = ModelBuilder::Problem{"scale", "every component must be non-zero"};
  switch (part.shape) {
    case ModelShape::Box:
    case ModelShape::Wedge: first(CheckVector("size", part.size, true)); break;
    case ModelShape::Cylinder:
    case ModelShape::Cone:
      first(CheckLength("radius", part.radius, true));
      first(CheckLength("height", part.height, true));
      first(CheckCount("segments", part.segments, 3, ModelBuilder::MAX_SEGMENTS));
      break;
    case ModelShape::Sphere:
      first(CheckLength("radius", part.radius, true));
      first(CheckCount("segments", part.segments, 3, ModelBuilder::MAX_SEGMENTS));
      first(CheckCount("rings", part.rings, 2, ModelBuilder::MAX_RINGS));
      break;
    case ModelShape::Capsule:
      first(CheckLength("radius", part.radius, true));
      first(CheckLength("height", part.height, true));
      first(CheckCount("segments", part.segments, 3, ModelBuilder::MAX_SEGMENTS));
      first(CheckCount("rings", part.rings, 1, ModelBuilder::MAX_RINGS));
      if (!problem && part.height < 2.0f * part.radius)
        problem = ModelBuilder::Problem{"height", "must be at least twice the radius (the two round ends)"};
      break;
    case ModelShape::Extrude:
    case ModelShape::Lathe: {
      if (part.shape == ModelShape::Extrude) {
        first(CheckLength("depth", part.depth, true));
      } else {
        first(CheckCount("segments", part.segments, 3, ModelBuilder::MAX_SEGMENTS));
      }
      // An extruded outline needs an area, so three points; a lathe can turn a single edge, so
      // two.
      const size_t least = part.shape == ModelShape::Extrude ? 3 : 2;
      if (!problem && (part.profile.size() < least || part.profile.size() > ModelBuilder::MAX_PROFILE_POINTS))
        problem = ModelBuilder::Problem{
            "profile", fmt::format("needs from {} to {} points", least, ModelBuilder::MAX_PROFILE_POINTS)};
      for (size_t i = 0; i < part.profile.size() && !problem; ++i) {
        const Vector2& point = part.profile[i];
        if (!Within(point.x, -ModelBuilder::MAX_LENGTH, ModelBuilder::MAX_LENGTH) ||
            !Within(point.y, -ModelBuilder::MAX_LENGTH, ModelBuilder::MAX_LENGTH))
          problem = ModelBuilder::Problem{fmt::format("profile[{}]", i),
                                          fmt::format("must be at most {} in size", ModelBuilder::MAX_LENGTH)};
        else if (part.shape == ModelShape::Lathe && point.x < 0.0f)
          problem = ModelBuilder::Problem{fmt::format("profile[{}]", i), "a lathe radius cannot be negative"};
      }
      if (!problem && part.shape == ModelShape::Lathe &&
          std::none_of(part.profile.begin(), part.profile.end(), [](const Vector2& p) { return p.x > 0.0f; }))
        problem = ModelBuilder::Problem{"profile", "a lathe profile needs a point off the axis"};
      break;
    }
  }
  return problem;
}

}  // namespace

// An upper bound, not an exact count. An extrusion of n points has 2n side triangles and at most
// 2(n - 2) in its caps, so a box gives 8 + 4 = 12 and a wedge 6 + 2 = 8. A cylinder of 8 segments
// is counted as 32 but has 16 on its side and 6 in each cap, 28 in all.
size_t ModelBuilder::EstimateTriangles(const ModelPart& part) {
  // Negative counts become 0 first, as the cast would turn them into huge numbers.
  const auto segments = static_cast<size_t>(std::max(part.segments, 0));
  const auto rings = static_cast<size_t>(std::max(part.rings, 0));
  switch (part.shape) {
    case ModelShape::Box: return 12;
    case ModelShape::Wedge: return 8;
    case ModelShape::Cylinder:
    case ModelShape::Cone: return segments * 4;
    case ModelShape::Sphere: return segments * rings * 2;
    // Each round end has rings rows and the straight part one more, so 2 * rings + 1 rows of
    // quads.
    case ModelShape::Capsule: return segments * (rings * 4 + 2);
    case ModelShape::Extrude: return part.profile.size() * 4;
    case ModelShape::Lathe: return (part.profile.size() + 1) * segments * 2;
  }
  return 0;
}

// Every return with a problem comes before the final Append, so a refused part leaves mesh as it
// was.
std::optional<ModelBuilder::Problem> ModelBuilder::AddPart(const ModelPart& part, MeshData& mesh) {
  if (std::optional<Problem> problem = CheckParameters(part)) return problem;
  std::vector<Face> faces;
  switch (part.shape) {
    case ModelShape::Box: {
      const Vector2 half(part.size.x * 0.5f, part.size.y * 0.5f);
      if (auto problem =
              Extrude({{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}}, part.size.z, faces))
        return problem;
      break;
    }
    case ModelShape::Wedge: {
      const Vector2 half(part.size.x * 0.5f, part.size.y * 0.5f);
      // A right triangle: full height at -x, sloping down to nothing at +x.
      if (auto problem = Extrude({{-half.x, -half.y}, {half.x, -half.y}, {-half.x, half.y}}, part.size.z, faces))
        return problem;
      break;
    }
    case ModelShape::Cylinder:
      Lathe({{part.radius, -part.height * 0.5f}, {part.radius, part.height * 0.5f}}, part.segments, faces);
      break;
    case ModelShape::Cone:
      // The tip lies on the axis, so Lathe caps the base alone.
      Lathe({{part.radius, -part.height * 0.5f}, {0.0f, part.height * 0.5f}}, part.segments, faces);
      break;
    case ModelShape::Sphere: Lathe(Arc(0.0f, part.radius, -90.0f, 90.0f, part.rings), part.segments, faces); break;
    case ModelShape::Capsule: {
      // Centre of the upper round end; the lower one mirrors it. Height 2 and radius 0.5 put the
      // centres at 0.5 and -0.5, so the ends reach 1 and -1. At a height of exactly twice the
      // radius both arcs meet at y = 0, and Lathe drops the repeated point.
      const float centre = part.height * 0.5f - part.radius;
      std::vector<Vector2> profile = Arc(-centre, part.radius, -90.0f, 0.0f, part.rings);
      const std::vector<Vector2> top = Arc(centre, part.radius, 0.0f, 90.0f, part.rings);
      profile.insert(profile.end(), top.begin(), top.end());
      Lathe(profile, part.segments, faces);
      break;
    }
    case ModelShape::Extrude:
      if (auto problem = Extrude(part.profile, part.depth, faces)) return problem;
      break;
    case ModelShape::Lathe: Lathe(part.profile, part.segments, faces); break;
  }
  // Lathe and extrude profiles may run either way round; the closed surface's volume tells which way is out.
  if (SignedVolume(faces) < 0.0)
    for (Face& face : faces) std::reverse(face.begin(), face.end());

  // Applied from right to left: scale, then rotation, then translation. The rotation is normalised
  // so that it adds no scaling of its own.
  const Matrix4 placement = glm::translate(Matrix4(1.0f), part.position) *
                            glm::mat4_cast(glm::normalize(part.rotation)) * glm::scale(Matrix4(1.0f), part.scale);
  // An odd number of negative scales mirrors the shape and turns its winding inside out. Two
  // negative scales amount to a half turn and need no correction.
  const bool mirrored = part.scale.x * part.scale.y * part.scale.z < 0.0f;
  MeshData added;
  for (Face& face : faces) {
    // Corners are moved before the normal is taken, so uneven scaling needs no separate normal
    // transform.
    for (Vector3& point : face) point = Vector3(placement * Vector4(point, 1.0f));
    if (mirrored) std::reverse(face.begin(), face.end());
    // Newell's normal: robust for any planar polygon, and zero for a degenerate one.
    Vector3 normal(0.0f);
    for (size_t i = 0; i < face.size(); ++i) {
      const Vector3& a = face[i];
      const Vector3& b = face[(i + 1) % face.size()];
      normal += Vector3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
    }
    const float length = glm::length(normal);
    // The length is twice the face's area. A face with next to none, or with an overflowing or NaN
    // length, is left out before any of its vertices are added.
    if (!(length > 1e-12f) || !std::isfinite(length)) continue;
    normal /= length;
    // Each face starts its own run of vertices, so normals are never shared across an edge and the
    // shading stays flat.
    const auto base = static_cast<uint32_t>(added.positions.size());
    for (const Vector3& point : face) {
      added.positions.push_back(point);
      added.normals.push_back(normal);
      added.colors.push_back(part.color);
    }
    // A fan from the first corner, right only because faces are convex: a quad gives (0, 1, 2) and
    // (0, 2, 3), each shifted by base.
    for (uint32_t k = 1; k + 1 < face.size(); ++k)
      added.indices.insert(added.indices.end(), {base, base + k, base + k + 1});
  }
  // Append grows the target's box from these bounds, so they must be current first.
  added.RecomputeBounds();
  mesh.Append(added);
  return std::nullopt;
}

// problem is written only on failure; on success it keeps the value the caller passed in.
MeshData ModelBuilder::Build(const std::vector<ModelPart>& parts, std::optional<Problem>& problem) {
  // One mesh per material slot, joined in slot order at the end.
  std::vector<MeshData> slots(1);
  size_t triangles = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Parameters first, so the estimate below counts only shapes that are in range.
    std::optional<Problem> found = Check(parts[i]);
    // The total runs over all parts so far and is tested before AddPart, so an oversized model
    // stops before the part that exceeds the limit is generated.
    if (!found) triangles += EstimateTriangles(parts[i]);
    if (found) {
    } else if (triangles > MAX_TRIANGLES) {
      found = Problem{"", fmt::format("the model would have more than {} triangles", MAX_TRIANGLES)};
    } else {
      const auto slot = static_cast<size_t>(parts[i].materialSlot);
      // Slots skipped over stay as empty meshes. They still become empty sub-meshes below, which
      // keeps sub-mesh n matched to material n: parts in slots 0 and 2 give three sub-meshes.
      if (slots.size() <= slot) slots.resize(slot + 1);
      found = AddPart(parts[i], slots[slot]);
    }
    if (found) {
      // Puts the part's index in front of the field: a bad radius in the third part reads
      // "parts[2].radius", and a problem of the whole model reads "parts[2]".
      found->field = found->field.empty() ? fmt::format("parts[{}]", i) : fmt::format("parts[{}].{}", i, found->field);
      problem = std::move(found);
      return {};
    }
  }
  // A model that uses slot 0 alone skips the loop and keeps its sub-mesh list empty, which stands
  // for one sub-mesh of every index.
  MeshData mesh = std::move(slots.front());
  for (size_t slot = 1; slot < slots.size(); ++slot) mesh.AppendSubMesh(slots[slot]);
  return mesh;
}

std::optional<ModelBuilder::Problem> ModelBuilder::Check(const ModelPart& part) { return CheckParameters(part); }

}  // namespace engine
