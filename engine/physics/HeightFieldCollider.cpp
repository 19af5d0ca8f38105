/*
 * Turns a square grid of heights into a Bullet height field. SetHeights checks and stores the
 * grid; CreateShape copies it into a separate buffer that the shape reads in place, so later edits
 * to the heights leave a live shape alone. CreateShape also records the height range that
 * ShapeOffset uses, so it has to run first.
 */
#include "engine/physics/HeightFieldCollider.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/HeightFieldShape.h"

namespace engine {
namespace {
// Samples per accelerator chunk: ray casts skip whole chunks whose height range they miss.
constexpr int ACCELERATOR_CHUNK = 16;

}  // namespace

HeightFieldCollider::~HeightFieldCollider() = default;

bool HeightFieldCollider::SetHeights(int gridResolution, const Vector3& terrainSize, std::vector<float> samples) {
  // Refused before anything is stored, so the earlier grid stays. One cell needs two samples a
  // side.
  if (gridResolution < 2 ||
      samples.size() != static_cast<size_t>(gridResolution) * static_cast<size_t>(gridResolution)) {
    Log::Error(fmt::format("Height field on '{}' needs {} × {} samples, it was given {}", GetSceneObject().Path(),
                           gridResolution, gridResolution, samples.size()));
    return false;
  }
  resolution = gridResolution;
  size = terrainSize;
  heights = std::move(samples);
  MarkShapeDirty();
  return true;
}

bool HeightFieldCollider::Valid() const {
  return resolution >= 2 && heights.size() == static_cast<size_t>(resolution) * static_cast<size_t>(resolution);
}

float HeightFieldCollider::SampleHeight(float localX, float localZ) const {
  if (!Valid() || size.x <= 0.0f || size.z <= 0.0f) return 0.0f;
  const float cells = static_cast<float>(resolution - 1);
  const float gx = localX / size.x * cells;
  const float gz = localZ / size.z * cells;
  if (gx < 0.0f || gz < 0.0f || gx > cells || gz > cells) return 0.0f;
  // On the far edge gx equals cells, so the index is held to the last cell: at resolution 5, gx =
  // 4 gives i = 3 and u = 1, and i + 1 stays inside the grid.
  const int i = std::min(static_cast<int>(gx), resolution - 2);
  const int j = std::min(static_cast<int>(gz), resolution - 2);
  const float u = gx - static_cast<float>(i);
  const float v = gz - static_cast<float>(j);
  auto at = [&](int x, int z) { return heights[static_cast<size_t>(z) * resolution + x]; };
  // Bullet's default split runs from (i, j + 1) to (i + 1, j).
  float h = 0.0f;
  if (u + v <= 1.0f) {
    h = at(i, j) + u * (at(i + 1, j) - at(i, j)) + v * (at(i, j + 1) - at(i, j));
  } else {
    // The far triangle is measured back from (i + 1, j + 1). With that corner at 4, its two
    // neighbours at 1 and u = v = 0.75, h = 4 − 0.75 − 0.75 = 2.5.
    h = at(i + 1, j + 1) + (1.0f - u) * (at(i, j + 1) - at(i + 1, j + 1)) +
        (1.0f - v) * (at(i + 1, j) - at(i + 1, j + 1));
  }
  return h * size.y;
}

std::unique_ptr<btCollisionShape> HeightFieldCollider::CreateShape(const Vector3& scale) const {
  if (!Valid()) {
    Log::Error(fmt::format("Height field on '{}' has no valid grid ({} samples at resolution {})",
                           GetSceneObject().Path(), heights.size(), resolution));
    return nullptr;
  }
  // A shape built earlier reads this same buffer, so it must not be used once this line runs.
  shapeSamples = heights;
  const auto [low, high] = std::minmax_element(shapeSamples.begin(), shapeSamples.end());
  sampleMin = *low;
  sampleMax = *high;
  auto field = std::make_unique<HeightFieldShape>(resolution, resolution, shapeSamples.data(), sampleMin, sampleMax);
  const float cells = static_cast<float>(resolution - 1);
  const Vector3 scaled = glm::abs(size * scale);
  // Bullet's grid has a spacing of 1, so x and z are divided by the cell count: 100 units over 5
  // samples gives 25 per cell.
  field->setLocalScaling(btVector3(scaled.x / cells, scaled.y, scaled.z / cells));
  field->BuildAccelerator(ACCELERATOR_CHUNK);
  return field;
}

float HeightFieldCollider::Volume(const Vector3& scale) const {
  const Vector3 scaled = glm::abs(size * scale);
  return scaled.x * scaled.y * scaled.z;
}

Vector3 HeightFieldCollider::ShapeOffset(const Vector3& scale) const {
  // Bullet centres the field on its grid and on the middle of its height range.
  const Vector3 scaled = size * scale;
  // Moves Bullet's centred origin back to the grid's corner: samples from 0.2 to 0.6 at a scaled
  // height of 10 give y = 4.
  return Vector3(0.5f * scaled.x, 0.5f * (sampleMin + sampleMax) * scaled.y, 0.5f * scaled.z);
}

}  // namespace engine
