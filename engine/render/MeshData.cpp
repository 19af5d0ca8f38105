/*
 * Joins CPU meshes and derives their bounds and hull points. Append shifts the incoming indices
 * and widens the last sub-mesh; AppendSubMesh relies on that by opening an empty run first and
 * letting Append fill it.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <tuple>

namespace engine {

void MeshData::Append(const MeshData& other) {
  // An empty mesh has zero bounds, which would otherwise stretch this mesh's box to the origin.
  if (other.positions.empty()) return;
  if (positions.empty()) {
    boundsMin = other.boundsMin;
    boundsMax = other.boundsMax;
  } else {
    boundsMin = glm::min(boundsMin, other.boundsMin);
    boundsMax = glm::max(boundsMax, other.boundsMax);
  }
  // Must be read before the positions are inserted: with 4 vertices here, other's index 0 becomes
  // 4.
  const auto offset = static_cast<uint32_t>(positions.size());
  positions.insert(positions.end(), other.positions.begin(), other.positions.end());
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  colors.insert(colors.end(), other.colors.begin(), other.colors.end());
  indices.reserve(indices.size() + other.indices.size());
  for (const uint32_t index : other.indices) indices.push_back(index + offset);
  if (!subMeshes.empty()) subMeshes.back().indexCount += static_cast<uint32_t>(other.indices.size());
}

void MeshData::AppendSubMesh(const MeshData& other) {
  // Triangles added before any sub-mesh existed become sub-mesh 0. With 6 indices here and 3 in
  // other, the runs end as {0, 6} and {6, 3}.
  if (subMeshes.empty()) subMeshes.push_back({0, static_cast<uint32_t>(indices.size())});
  const auto start = static_cast<uint32_t>(indices.size());
  subMeshes.push_back({start, 0});
  Append(other);
}

void MeshData::RecomputeBounds() {
  if (positions.empty()) {
    boundsMin = boundsMax = Vector3(0.0f);
    return;
  }
  boundsMin = boundsMax = positions.front();
  for (const Vector3& position : positions) {
    boundsMin = glm::min(boundsMin, position);
    boundsMax = glm::max(boundsMax, position);
  }
}

std::vector<Vector3> MeshData::HullPoints() const {
  std::vector<Vector3> points = positions;
  const auto less = [](const Vector3& a, const Vector3& b) {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
  };
  // Sorting puts equal positions side by side, which std::unique needs; the original vertex order
  // is lost.
  std::sort(points.begin(), points.end(), less);
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

}  // namespace engine
