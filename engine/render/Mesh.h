#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/BoundingBox.h"
#include "engine/render/MeshData.h"

namespace engine {

// A triangle mesh as the renderer draws it: positions with optional normals, colours and uvs, 32-bit triangle
// indices, sub-meshes (runs of the indices, one per material of its renderer) and local bounds. Shared between
// renderers through std::shared_ptr; the render system uploads it on first use and again after any change (each change
// bumps Version), and drops the upload when the last renderer lets go. Headless runs never upload anything.
class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string name);
  // The renderer's copy of a CPU mesh (a model recipe's, say).
  Mesh(const MeshData& data, std::string name);

  const std::string& Name() const { return name; }
  void SetName(std::string newName) { name = std::move(newName); }
  // Unique for the life of the process.
  uint64_t Id() const { return id; }
  uint64_t Version() const { return version; }

  // Setting positions recomputes the bounds.
  void SetPositions(std::vector<Vector3> values);
  void SetNormals(std::vector<Vector3> values);
  void SetColors(std::vector<Color> values);
  void SetUvs(std::vector<Vector2> values);
  void SetIndices(std::vector<uint32_t> values);
  // Empty (the default): one sub-mesh of every index. Triangles outside every sub-mesh are not drawn.
  void SetSubMeshes(std::vector<SubMesh> values);
  void Clear();

  const std::vector<Vector3>& Positions() const { return positions; }
  const std::vector<Vector3>& Normals() const { return normals; }
  const std::vector<Color>& Colors() const { return colors; }
  const std::vector<Vector2>& Uvs() const { return uvs; }
  const std::vector<uint32_t>& Indices() const { return indices; }
  const std::vector<SubMesh>& SubMeshes() const { return subMeshes; }
  int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  const BoundingBox& Bounds() const { return bounds; }

  // Normals of the faces, averaged at shared vertices (flat faces where vertices are not shared).
  void RecalculateNormals();

 private:
  void Touch() { ++version; }

  std::string name;
  uint64_t id;
  uint64_t version = 1;
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  BoundingBox bounds;
};

}  // namespace engine
