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
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

Color SampleColor(const TerrainMeshBuilder::Palette& palette, float normalizedHeight, const Vector3& normal, int x,
                  int z) {
  Color color;
  if (normalizedHeight <= 0.0f) {
    color = palette.floorColor;
  } else {
    const float slope = std::acos(std::clamp(normal.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float range = palette.steepEnd - palette.steepStart;
    const float t = range > 0.0f ? Mathf::Clamp01((slope - palette.steepStart) / range) : (slope >= palette.steepEnd ? 1.0f : 0.0f);
    color = glm::mix(palette.flatColor, palette.steepColor, t * t * (3.0f - 2.0f * t));
  }
  const float brightness = 1.0f + palette.colorJitter * Speckle(x, z);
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
  for (int z = 0; z < resolution; ++z) {
    for (int x = 0; x < resolution; ++x) {
      const size_t index = static_cast<size_t>(z) * static_cast<size_t>(resolution) + static_cast<size_t>(x);
      const float sample = heights[index];
      mesh.positions[index] = Vector3(static_cast<float>(x) * cellX, sample * height, static_cast<float>(z) * cellZ);
      mesh.normals[index] = data.GetSampleNormal(x, z);
      mesh.colors[index] = SampleColor(palette, sample, mesh.normals[index], x, z);
    }
  }

  const auto row = static_cast<uint32_t>(resolution);
  mesh.indices.reserve(static_cast<size_t>(resolution - 1) * static_cast<size_t>(resolution - 1) * 6);
  for (uint32_t z = 0; z + 1 < row; ++z) {
    for (uint32_t x = 0; x + 1 < row; ++x) {
      const uint32_t nearLeft = z * row + x, nearRight = nearLeft + 1;
      const uint32_t farLeft = nearLeft + row, farRight = farLeft + 1;
      mesh.indices.insert(mesh.indices.end(), {nearLeft, farLeft, nearRight, nearRight, farLeft, farRight});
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
