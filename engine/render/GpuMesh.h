#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/MeshData.h"

namespace engine {

// The vertex arrays of a mesh as they are handed to the GPU. Normals, colours and uvs may be empty (up,
// white, zero); otherwise each has one entry per position. No sub-meshes: one of every index.
struct MeshArrays {
  const std::vector<Vector3>& positions;
  const std::vector<Vector3>& normals;
  const std::vector<Color>& colors;
  const std::vector<Vector2>& uvs;
  const std::vector<uint32_t>& indices;
  const std::vector<SubMesh>& subMeshes;
};

// A mesh uploaded to the GPU: interleaved vertices, 32-bit indices and a vertex array whose per-instance model
// matrices come from a buffer the renderer fills each frame, so one draw call can place many copies.
class GpuMesh {
 public:
  // Bytes of one vertex: position and normal as floats, colour as 4 bytes, uv as floats.
  static constexpr size_t VERTEX_BYTES = 12 + 12 + 4 + 8;
  static constexpr size_t INSTANCE_BYTES = sizeof(float) * 16;

  explicit GpuMesh(const MeshArrays& arrays);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  int IndexCount() const { return indexCount; }
  int SubMeshCount() const { return static_cast<int>(ranges.size()); }
  // Indices of one sub-mesh, or of all with −1.
  int IndexCount(int subMesh) const;
  int VertexCount() const { return vertexCount; }
  // Binds the vertex array with its model matrices read from instanceBuffer starting at byteOffset.
  void BindWithInstances(unsigned instanceBuffer, size_t byteOffset) const;
  // Draws instanceCount copies of a sub-mesh, or of the whole mesh with −1 (the vertex array must be bound).
  void DrawInstanced(int instanceCount, int subMesh = -1) const;
  // Size in bytes on the GPU, for statistics.
  size_t GpuBytes() const {
    return static_cast<size_t>(vertexCount) * VERTEX_BYTES + static_cast<size_t>(indexCount) * 4;
  }

 private:
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  int vertexCount = 0;
  int indexCount = 0;
  std::vector<SubMesh> ranges;  // in the uploaded index buffer
};

}  // namespace engine
