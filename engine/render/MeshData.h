#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

// A run of a mesh's indices drawn in one material: sub-mesh n of a mesh takes its renderer's material n.
struct SubMesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;

  bool operator==(const SubMesh&) const = default;
};

// A triangle mesh on the CPU, as model recipes build it: one vertex per triangle corner (flat shading), a
// colour per vertex, 32-bit indices with counter-clockwise triangles seen from outside, and local bounds.
// The renderer uploads it; physics can take its bounds or its hull points for colliders.
struct MeshData {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<uint32_t> indices;
  // Empty: one sub-mesh of every index.
  std::vector<SubMesh> subMeshes;
  Vector3 boundsMin{0.0f};
  Vector3 boundsMax{0.0f};

  size_t VertexCount() const { return positions.size(); }
  size_t TriangleCount() const { return indices.size() / 3; }
  Vector3 BoundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
  Vector3 BoundsSize() const { return boundsMax - boundsMin; }

  // Adds other's triangles after this mesh's own, in this mesh's last sub-mesh; the bounds grow by other's
  // (which must be current).
  void Append(const MeshData& other);
  // As Append, with other's triangles as a sub-mesh of their own after this mesh's (an empty one when other
  // has none).
  void AppendSubMesh(const MeshData& other);
  // Bounds of the positions (zero for an empty mesh).
  void RecomputeBounds();
  // Every distinct position once: the input of a convex hull.
  std::vector<Vector3> HullPoints() const;
};

}  // namespace engine
