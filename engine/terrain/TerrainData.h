#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

// The heights of one square terrain: `resolution` × `resolution` samples of normalised height (0..1), stored
// as [row = z sample][column = x sample], spanning `size` (x, height range, z) from the terrain's corner.
// A plain value object: it can be filled on a worker thread and handed to the main thread. Its grid may also
// be given as a source that is run when something first reads it (a headless run draws nothing and may never
// read the grid of a terrain without a collider); reads are then for one thread at a time.
class TerrainData {
 public:
  // Resolutions are 2^n + 1 samples per side, n = 1..12: square cells, and the grid halves cleanly.
  static constexpr int MIN_RESOLUTION = 3;
  static constexpr int MAX_RESOLUTION = 4097;

  TerrainData();

  // The nearest supported resolution at or above the request (clamped to the supported range). Changing it
  // resets every height to 0.
  void SetHeightmapResolution(int requested);
  int HeightmapResolution() const { return resolution; }
  static int SupportedResolution(int requested);

  void SetSize(const Vector3& value) { size = value; }
  const Vector3& Size() const { return size; }

  // Writes a block of width × depth samples (values[row * width + column]) with its first sample at column
  // xBase, row zBase, clamped to 0..1. Refuses (logs an error, changes nothing) a block outside the grid or
  // a value count that does not match.
  bool SetHeights(int xBase, int zBase, int width, int depth, std::span<const float> values);
  // The whole grid at once, taking the samples over (the usual case: a grid computed elsewhere).
  bool SetHeights(std::vector<float> values);
  // The whole grid as SetHeights takes it, worked out by source on the first read (once).
  void SetHeightsSource(std::function<std::vector<float>()> source);
  bool HeightsPending() const { return static_cast<bool>(heightsSource); }
  const std::vector<float>& Heights() const {
    Materialize();
    return heights;
  }
  // The normalised sample at column x, row z (clamped to the grid).
  float GetNormalizedHeight(int x, int z) const;
  // The height in units of Size().y at column x, row z (clamped to the grid).
  float GetHeight(int x, int z) const;
  // Height at normalised coordinates (0..1 across x and z), bilinear between the four samples around.
  float GetInterpolatedHeight(float normalizedX, float normalizedZ) const;
  // Unit surface normal at a sample from the slopes to its neighbours (one-sided at the border).
  Vector3 GetSampleNormal(int x, int z) const;
  Vector3 GetInterpolatedNormal(float normalizedX, float normalizedZ) const;
  // The normal from the heights on either side of a sample along x and along z (normalised, before the
  // Size().y scale) and the distances between them: what GetSampleNormal computes, for bulk users.
  static Vector3 NormalFromNeighbours(float left, float right, float back, float front, float spanX, float spanZ,
                                      float heightScale) {
    // A terrain without extent along an axis has no slope along it.
    const float slopeX = spanX > 0.0f ? (right - left) * heightScale / spanX : 0.0f;
    const float slopeZ = spanZ > 0.0f ? (front - back) * heightScale / spanZ : 0.0f;
    return glm::normalize(Vector3(-slopeX, 1.0f, -slopeZ));
  }
  // Distance between neighbouring samples along x and z.
  float CellSizeX() const { return size.x / static_cast<float>(resolution - 1); }
  float CellSizeZ() const { return size.z / static_cast<float>(resolution - 1); }

 private:
  // The grid cell holding a normalised position, and the position's fractions across it.
  struct GridCell {
    int x;
    int z;
    float u;
    float v;
  };
  GridCell LocateCell(float normalizedX, float normalizedZ) const;
  void Materialize() const;
  bool StoreHeights(std::vector<float> values) const;
  float Sample(int x, int z) const {
    return heights[static_cast<size_t>(z) * static_cast<size_t>(resolution) + static_cast<size_t>(x)];
  }

  int resolution;
  Vector3 size{1.0f};
  mutable std::vector<float> heights;
  mutable std::function<std::vector<float>()> heightsSource;
};

}  // namespace engine
