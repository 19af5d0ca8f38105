/*
 * Stores a square height grid and answers height and normal queries on it. Reads and block writes
 * call Materialize first, which runs a pending source and stores its result; a whole new grid or a
 * new resolution drops the source instead. LocateCell turns 0..1 coordinates into a cell and
 * fractions for the interpolating queries. Sample does no bounds check, so its callers clamp
 * first. Heights are clamped to 0..1 when stored and scaled by size.y when read.
 */
#include "engine/terrain/TerrainData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Must itself be a supported resolution (32 + 1), because the constructor does not pass it through
// SupportedResolution.
constexpr int DEFAULT_RESOLUTION = 33;
}  // namespace

TerrainData::TerrainData()
    : resolution(DEFAULT_RESOLUTION), heights(static_cast<size_t>(DEFAULT_RESOLUTION) * DEFAULT_RESOLUTION, 0.0f) {}

int TerrainData::SupportedResolution(int requested) {
  // Each round doubles the cells and keeps the one extra sample: a request for 100 walks 3, 5, 9,
  // 17, 33, 65, 129 and returns 129. Requests below 3, negative ones included, give 3.
  int supported = MIN_RESOLUTION;
  while (supported < requested && supported < MAX_RESOLUTION) supported = (supported - 1) * 2 + 1;
  return supported;
}

void TerrainData::SetHeightmapResolution(int requested) {
  // Dropped so that a source meant for the old grid cannot run later against the new one.
  heightsSource = nullptr;
  resolution = SupportedResolution(requested);
  heights.assign(static_cast<size_t>(resolution) * static_cast<size_t>(resolution), 0.0f);
}

bool TerrainData::SetHeights(int xBase, int zBase, int width, int depth, std::span<const float> values) {
  if (xBase < 0 || zBase < 0 || width < 0 || depth < 0 || xBase + width > resolution || zBase + depth > resolution) {
    Log::Error(fmt::format("Terrain heights: a block of {} × {} at ({}, {}) does not fit a grid of {} × {}", width,
                           depth, xBase, zBase, resolution, resolution));
    return false;
  }
  // The copy below reads exactly width × depth values, so the count must match. An empty block
  // inside the grid passes and writes nothing.
  if (values.size() != static_cast<size_t>(width) * static_cast<size_t>(depth)) {
    Log::Error(fmt::format("Terrain heights: a block of {} × {} needs {} values, it was given {}", width, depth,
                           static_cast<size_t>(width) * static_cast<size_t>(depth), values.size()));
    return false;
  }
  // The source has to run before the block is written, or its grid would overwrite the block on
  // the next read. Coming after the checks, it stays pending when a block is refused.
  Materialize();
  for (int row = 0; row < depth; ++row) {
    const float* source = values.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
    // Rows lie one after another: at resolution 33, a block at xBase 4, zBase 2 starts at 2 * 33 +
    // 4 = 70.
    float* target = heights.data() + static_cast<size_t>(zBase + row) * static_cast<size_t>(resolution) + xBase;
    for (int column = 0; column < width; ++column) target[column] = std::clamp(source[column], 0.0f, 1.0f);
  }
  return true;
}

bool TerrainData::SetHeights(std::vector<float> values) {
  // A source left pending would replace these heights on the next read.
  heightsSource = nullptr;
  return StoreHeights(std::move(values));
}

// Const, with heights mutable, because const readers get here through Materialize. Refusing a
// wrong count keeps the vector at resolution × resolution, which Sample's indexing relies on.
bool TerrainData::StoreHeights(std::vector<float> values) const {
  if (values.size() != heights.size()) {
    Log::Error(fmt::format("Terrain heights: a grid of {} × {} needs {} values, it was given {}", resolution,
                           resolution, heights.size(), values.size()));
    return false;
  }
  for (float& value : values) value = std::clamp(value, 0.0f, 1.0f);
  heights = std::move(values);
  return true;
}

// Set the resolution first, since SetHeightmapResolution discards a pending source. An empty
// function cancels one.
void TerrainData::SetHeightsSource(std::function<std::vector<float>()> source) { heightsSource = std::move(source); }

void TerrainData::Materialize() const {
  if (!heightsSource) return;
  // Taken first, so that it runs once whatever it reads.
  const std::function<std::vector<float>()> source = std::move(heightsSource);
  // A moved-from std::function has an unspecified state; the explicit null makes a nested read
  // return at the check above, seeing the grid stored so far.
  heightsSource = nullptr;
  StoreHeights(source());
}

float TerrainData::GetNormalizedHeight(int x, int z) const {
  Materialize();
  return Sample(std::clamp(x, 0, resolution - 1), std::clamp(z, 0, resolution - 1));
}

float TerrainData::GetHeight(int x, int z) const { return GetNormalizedHeight(x, z) * size.y; }

TerrainData::GridCell TerrainData::LocateCell(float normalizedX, float normalizedZ) const {
  const float cells = static_cast<float>(resolution - 1);
  const float gx = std::clamp(normalizedX, 0.0f, 1.0f) * cells;
  const float gz = std::clamp(normalizedZ, 0.0f, 1.0f) * cells;
  // Capped at the last cell so that x + 1 stays in the grid. At resolution 5, 0.3 gives gx 1.2,
  // cell 1, fraction 0.2; 1.0 gives gx 4, cell 3, fraction 1.
  const int x = std::min(static_cast<int>(gx), resolution - 2);
  const int z = std::min(static_cast<int>(gz), resolution - 2);
  return {x, z, gx - static_cast<float>(x), gz - static_cast<float>(z)};
}

float TerrainData::GetInterpolatedHeight(float normalizedX, float normalizedZ) const {
  Materialize();
  const auto [x, z, u, v] = LocateCell(normalizedX, normalizedZ);
  // Blends along x on the cell's two edges, then along z between them: near 0.2, far 0.6 and v
  // 0.25 give 0.3, which is 15 for a size.y of 50.
  const float near = Sample(x, z) + (Sample(x + 1, z) - Sample(x, z)) * u;
  const float far = Sample(x, z + 1) + (Sample(x + 1, z + 1) - Sample(x, z + 1)) * u;
  return (near + (far - near) * v) * size.y;
}

Vector3 TerrainData::GetSampleNormal(int x, int z) const {
  Materialize();
  x = std::clamp(x, 0, resolution - 1);
  z = std::clamp(z, 0, resolution - 1);
  // At the border the missing neighbour is the sample itself, and the span shrinks with it: at
  // resolution 5, x = 2 uses samples 1 and 3 over two cells, x = 0 uses 0 and 1 over one.
  const int left = std::max(x - 1, 0), right = std::min(x + 1, resolution - 1);
  const int back = std::max(z - 1, 0), front = std::min(z + 1, resolution - 1);
  const float spanX = static_cast<float>(right - left) * CellSizeX();
  const float spanZ = static_cast<float>(front - back) * CellSizeZ();
  return NormalFromNeighbours(Sample(left, z), Sample(right, z), Sample(x, back), Sample(x, front), spanX, spanZ,
                              size.y);
}

Vector3 TerrainData::GetInterpolatedNormal(float normalizedX, float normalizedZ) const {
  // LocateCell needs only the resolution; GetSampleNormal runs a pending source.
  const auto [x, z, u, v] = LocateCell(normalizedX, normalizedZ);
  const Vector3 near = glm::mix(GetSampleNormal(x, z), GetSampleNormal(x + 1, z), u);
  const Vector3 far = glm::mix(GetSampleNormal(x, z + 1), GetSampleNormal(x + 1, z + 1), u);
  // A blend of unit vectors is shorter than 1, hence the normalising.
  return glm::normalize(glm::mix(near, far, v));
}

}  // namespace engine
