/*
 * Walks the height grid twice: the first pass fills position, normal and colour for each sample at
 * index z × resolution + x, and the second joins those indices into two triangles per cell.
 * SampleColor takes the finished normal, so each normal is computed before its colour. Build uses
 * just its arguments and locals, and BuildMesh wraps its arrays in a shared Mesh.
 */
#include "engine/terrain/TerrainMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/terrain/TerrainData.h"

namespace engine {
namespace {

// A stable value in [-1, 1] per sample: the same terrain always gets the same speckle.
float Speckle(int x, int z) {
  // The unsigned casts make the large products wrap around, where signed overflow would be
  // undefined.
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low 16 bits run from 0 to 65535, so the result runs from 0 / 32767.5 - 1 = -1 to 65535 /
  // 32767.5 - 1 = 1.
  return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

// Blends by the cosine of the slope against the palette's limits: no inverse cosine per vertex.
struct SlopeBlend {
  explicit SlopeBlend(const TerrainMeshBuilder::Palette& palette)
      : cosStart(std::cos(palette.steepStart * Mathf::Deg2Rad)), cosEnd(std::cos(palette.steepEnd * Mathf::Deg2Rad)) {}
  float operator()(float normalY) const {
    // Cosine falls as the angle grows, so this catches limits that are equal or reversed. They
    // give a hard step at steepEnd, and the division below never sees a zero span.
    if (cosStart <= cosEnd) return normalY <= cosEnd ? 1.0f : 0.0f;
    // With limits of 25 and 45 degrees the cosines are about 0.906 and 0.707. Level ground
    // (normalY 1) clamps to 0, and a normalY of 0.807 gives t = 0.5, which the smoothstep below
    // leaves at 0.5.
    const float t = Mathf::Clamp01((cosStart - normalY) / (cosStart - cosEnd));
    return t * t * (3.0f - 2.0f * t);
  }
  float cosStart, cosEnd;
};

Color SampleColor(const TerrainMeshBuilder::Palette& palette, const SlopeBlend& blend, float normalizedHeight,
                  const Vector3& normal, int x, int z) {
  // A sample at height zero takes the floor colour whatever its slope.
  const Color color =
      normalizedHeight <= 0.0f ? palette.floorColor : glm::mix(palette.flatColor, palette.steepColor, blend(normal.y));
  const float brightness = 1.0f + palette.colorJitter * Speckle(x, z);
  // Jitter can push a bright channel past 1, hence the clamp. Alpha bypasses the jitter and stays
  // as the palette blend gave it.
  return Color(glm::clamp(Vector3(color) * brightness, Vector3(0.0f), Vector3(1.0f)), color.a);
}

}  // namespace

MeshData TerrainMeshBuilder::Build(const TerrainData& data, const Palette& palette) {
  const int resolution = data.HeightmapResolution();
  const size_t count = static_cast<size_t>(resolution) * static_cast<size_t>(resolution);
  const float cellX = data.CellSizeX();
  const float cellZ = data.CellSizeZ();
  const float height = data.Size().y;
  const std::vector<float>& heights = data.Heights();

  MeshData mesh;
  mesh.positions.resize(count);
  mesh.normals.resize(count);
  mesh.colors.resize(count);
  const SlopeBlend blend(palette);
  const auto at = [&](int x, int z) {
    return heights[static_cast<size_t>(z) * static_cast<size_t>(resolution) + static_cast<size_t>(x)];
  };
  for (int z = 0; z < resolution; ++z) {
    // Border samples stand in for their own missing neighbour, so the span there is one cell
    // instead of two. Dividing by the real distance keeps edge slopes as steep as inner ones.
    const int back = std::max(z - 1, 0), front = std::min(z + 1, resolution - 1);
    const float spanZ = static_cast<float>(front - back) * cellZ;
    for (int x = 0; x < resolution; ++x) {
      const int left = std::max(x - 1, 0), right = std::min(x + 1, resolution - 1);
      const float spanX = static_cast<float>(right - left) * cellX;
      const size_t index = static_cast<size_t>(z) * static_cast<size_t>(resolution) + static_cast<size_t>(x);
      const float sample = heights[index];
      const Vector3 normal =
          TerrainData::NormalFromNeighbours(at(left, z), at(right, z), at(x, back), at(x, front), spanX, spanZ, height);
      mesh.positions[index] = Vector3(static_cast<float>(x) * cellX, sample * height, static_cast<float>(z) * cellZ);
      mesh.normals[index] = normal;
      mesh.colors[index] = SampleColor(palette, blend, sample, normal, x, z);
    }
  }

  const auto row = static_cast<uint32_t>(resolution);
  mesh.indices.resize(static_cast<size_t>(resolution - 1) * static_cast<size_t>(resolution - 1) * 6);
  uint32_t* out = mesh.indices.data();
  // Writing z + 1 < row avoids row - 1, which would wrap to a huge unsigned value for a row of
  // zero.
  for (uint32_t z = 0; z + 1 < row; ++z) {
    for (uint32_t x = 0; x + 1 < row; ++x) {
      const uint32_t nearLeft = z * row + x, nearRight = nearLeft + 1;
      const uint32_t farLeft = nearLeft + row, farRight = farLeft + 1;
      // The edges to farLeft and then nearRight have a cross product along +Y, so this order makes
      // the face point up. With a resolution of 3, the first cell gives 0, 3, 1 and 1, 3, 4.
      out[0] = nearLeft;
      out[1] = farLeft;
      out[2] = nearRight;
      out[3] = nearRight;
      out[4] = farLeft;
      out[5] = farRight;
      out += 6;
    }
  }
  mesh.RecomputeBounds();
  return mesh;
}

std::shared_ptr<Mesh> TerrainMeshBuilder::BuildMesh(const TerrainData& data, const Palette& palette, std::string name) {
  MeshData built = Build(data, palette);
  auto mesh = std::make_shared<Mesh>(std::move(name));
  mesh->SetPositions(std::move(built.positions));
  mesh->SetNormals(std::move(built.normals));
  mesh->SetColors(std::move(built.colors));
  mesh->SetIndices(std::move(built.indices));
  return mesh;
}

}  // namespace engine
