/*
 * Keeps a mesh's arrays, bounds and version in step. Every change here ends in Touch, which raises
 * the version that tells the render system to upload again. Ids come from one process-wide
 * counter, so a new mesh never takes an earlier one's id.
 */
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> nextMeshId{1};
}  // namespace

Mesh::Mesh() : id(nextMeshId++) {}
Mesh::Mesh(std::string name) : name(std::move(name)), id(nextMeshId++) {}

// Bounds are worked out again from the positions, not taken from data. The plain assignments need
// no Touch of their own, as SetPositions has already bumped the version.
Mesh::Mesh(const MeshData& data, std::string name) : Mesh(std::move(name)) {
  SetPositions(data.positions);
  normals = data.normals;
  colors = data.colors;
  indices = data.indices;
  subMeshes = data.subMeshes;
}

void Mesh::SetPositions(std::vector<Vector3> values) {
  positions = std::move(values);
  // Starts from a fresh box, so the old positions leave no trace in the bounds.
  bounds = BoundingBox();
  for (const Vector3& p : positions) bounds.Encapsulate(p);
  Touch();
}
void Mesh::SetNormals(std::vector<Vector3> values) {
  normals = std::move(values);
  Touch();
}
void Mesh::SetColors(std::vector<Color> values) {
  colors = std::move(values);
  Touch();
}
void Mesh::SetUvs(std::vector<Vector2> values) {
  uvs = std::move(values);
  Touch();
}
void Mesh::SetIndices(std::vector<uint32_t> values) {
  indices = std::move(values);
  Touch();
}
void Mesh::SetSubMeshes(std::vector<SubMesh> values) {
  subMeshes = std::move(values);
  Touch();
}

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  colors.clear();
  uvs.clear();
  indices.clear();
  subMeshes.clear();
  bounds = BoundingBox();
  Touch();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(positions.size(), Vector3(0.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // A triangle naming a missing vertex is skipped whole, and one or two indices left over at the
    // end are ignored.
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Area-weighted: the unnormalised cross product.
    const Vector3 face = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  for (Vector3& n : sums) {
    const float length = glm::length(n);
    // A vertex with no triangle, or whose faces cancel out, has no direction to normalise; it
    // points up instead of dividing by zero.
    n = length > 0.0f ? n / length : Vector3(0.0f, 1.0f, 0.0f);
  }
  normals = std::move(sums);
  Touch();
}

}  // namespace engine
