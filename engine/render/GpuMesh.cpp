/*
 * Packs separate vertex arrays into one interleaved buffer, filters the indices, uploads both and
 * draws instanced copies. The constructor records the vertex layout in the vertex array but leaves
 * the model matrix pointers open; BindWithInstances sets those before each DrawInstanced.
 * Construction, drawing and destruction all call GL, so they need its context current.
 */
#include "engine/render/GpuMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/GlApi.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {
// Clamps before scaling, so colours brighter than 1 are stored as 255; 0.5 becomes 127.5 and
// rounds to 128.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

GpuMesh::GpuMesh(const MeshArrays& arrays) {
  const size_t count = arrays.positions.size();
  vertexCount = static_cast<int>(count);
  // Out-of-range indices would read past the vertex buffer on some drivers: they are dropped with their triangle,
  // and sub-meshes shrink to the triangles they keep (a sub-mesh past the indices keeps none).
  std::vector<uint32_t> indices;
  indices.reserve(arrays.indices.size());
  const std::vector<SubMesh> whole = {{0, static_cast<uint32_t>(arrays.indices.size())}};
  for (const SubMesh& subMesh : arrays.subMeshes.empty() ? whole : arrays.subMeshes) {
    const auto start = static_cast<uint32_t>(indices.size());
    // Both ends are clamped to the index array: with 12 indices, a sub-mesh at 9 with count 6
    // covers 9 to 11, and one starting at 20 is empty.
    const size_t first = std::min<size_t>(subMesh.indexStart, arrays.indices.size());
    const size_t end = std::min<size_t>(first + subMesh.indexCount, arrays.indices.size());
    // Steps by whole triangles, so one or two leftover indices at the end of a sub-mesh are
    // ignored.
    for (size_t i = first; i + 2 < end; i += 3) {
      const uint32_t a = arrays.indices[i], b = arrays.indices[i + 1], c = arrays.indices[i + 2];
      if (a < count && b < count && c < count) indices.insert(indices.end(), {a, b, c});
    }
    // Added even when empty, so sub-mesh numbers stay the same as in the source arrays.
    ranges.push_back({start, static_cast<uint32_t>(indices.size()) - start});
  }
  indexCount = static_cast<int>(indices.size());

  std::vector<uint8_t> vertices(count * VERTEX_BYTES);
  // An array whose length differs from the positions is ignored as a whole, and the default stands
  // in for every vertex.
  const bool hasNormals = arrays.normals.size() == count;
  const bool hasColors = arrays.colors.size() == count;
  const bool hasUvs = arrays.uvs.size() == count;
  for (size_t i = 0; i < count; ++i) {
    uint8_t* out = vertices.data() + i * VERTEX_BYTES;
    const Vector3 normal = hasNormals ? arrays.normals[i] : Vector3(0.0f, 1.0f, 0.0f);
    const Color color = hasColors ? arrays.colors[i] : Color(1.0f);
    const Vector2 uv = hasUvs ? arrays.uvs[i] : Vector2(0.0f);
    // The offsets 0, 12, 24 and 28 must match the attribute pointers below and add up to
    // VERTEX_BYTES.
    std::memcpy(out, glm::value_ptr(arrays.positions[i]), 12);
    std::memcpy(out + 12, glm::value_ptr(normal), 12);
    const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    std::memcpy(out + 24, rgba, 4);
    std::memcpy(out + 28, glm::value_ptr(uv), 8);
  }

  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size()), vertices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(VERTEX_BYTES);
  glEnableVertexAttribArray(Shader::ATTRIBUTE_POSITION);
  glVertexAttribPointer(Shader::ATTRIBUTE_POSITION, 3, GL_FLOAT, GL_FALSE, stride, GlBufferOffset(0));
  glEnableVertexAttribArray(Shader::ATTRIBUTE_NORMAL);
  glVertexAttribPointer(Shader::ATTRIBUTE_NORMAL, 3, GL_FLOAT, GL_FALSE, stride, GlBufferOffset(12));
  glEnableVertexAttribArray(Shader::ATTRIBUTE_COLOR);
  // GL_TRUE has the bytes 0 to 255 reach the shader as 0 to 1.
  glVertexAttribPointer(Shader::ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, GlBufferOffset(24));
  glEnableVertexAttribArray(Shader::ATTRIBUTE_UV);
  glVertexAttribPointer(Shader::ATTRIBUTE_UV, 2, GL_FLOAT, GL_FALSE, stride, GlBufferOffset(28));
  // A matrix attribute takes four consecutive locations, one per column. Divisor 1 advances them
  // once per instance instead of once per vertex.
  for (unsigned column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(Shader::ATTRIBUTE_MODEL + column);
    glVertexAttribDivisor(Shader::ATTRIBUTE_MODEL + column, 1);
  }
  glGenBuffers(1, &indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // The vertex array remembers its index buffer, so it is unbound first, before other code can
  // bind another one into it.
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteVertexArrays(1, &vertexArray);
  glDeleteBuffers(1, &vertexBuffer);
  glDeleteBuffers(1, &indexBuffer);
}

void GpuMesh::BindWithInstances(unsigned instanceBuffer, size_t byteOffset) const {
  glBindVertexArray(vertexArray);
  // glVertexAttribPointer captures the buffer bound at the time of the call, so this bind must
  // come first. With byteOffset 128 the columns start at 128, 144, 160 and 176.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  const auto stride = static_cast<GLsizei>(INSTANCE_BYTES);
  for (unsigned column = 0; column < 4; ++column)
    glVertexAttribPointer(Shader::ATTRIBUTE_MODEL + column, 4, GL_FLOAT, GL_FALSE, stride,
                          GlBufferOffset(byteOffset + column * 4 * sizeof(float)));
}

int GpuMesh::IndexCount(int subMesh) const {
  if (subMesh < 0) return indexCount;
  return subMesh < SubMeshCount() ? static_cast<int>(ranges[static_cast<size_t>(subMesh)].indexCount) : 0;
}

void GpuMesh::DrawInstanced(int instanceCount, int subMesh) const {
  const int count = IndexCount(subMesh);
  // IndexCount gives 0 for a sub-mesh past the end, so this return also guards the look-up in
  // ranges below.
  if (count == 0 || instanceCount <= 0) return;
  const size_t start = subMesh < 0 ? 0 : ranges[static_cast<size_t>(subMesh)].indexStart;
  glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, GlBufferOffset(start * sizeof(uint32_t)),
                          instanceCount);
}

}  // namespace engine
