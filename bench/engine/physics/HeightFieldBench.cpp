// The triangles under a wheel-sized box over a terrain chunk's height field: Bullet's own walk against ours,
// which hands on the same triangles (the counters show the same count).
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/HeightFieldShape.h"

namespace {

constexpr int RESOLUTION = 129;
constexpr float CHUNK = 300.0f;
constexpr float DEPTH = 100.0f;
constexpr int BOXES = 512;

struct Counter : btTriangleCallback {
  size_t triangles = 0;
  void processTriangle(btVector3*, int, int) override { ++triangles; }
};

// Rolling ground (normalised heights), as the terrain generator makes it.
std::vector<float> Ground() {
  std::vector<float> heights(RESOLUTION * RESOLUTION);
  for (int j = 0; j < RESOLUTION; ++j)
    for (int i = 0; i < RESOLUTION; ++i)
      heights[static_cast<size_t>(j) * RESOLUTION + static_cast<size_t>(i)] =
          0.5f + 0.2f * std::sin(static_cast<float>(i) * 0.11f) * std::cos(static_cast<float>(j) * 0.07f);
  return heights;
}

// Arg 0: Bullet's btHeightfieldTerrainShape; 1: engine::HeightFieldShape.
void BM_HeightFieldTriangles(benchmark::State& state) {
  const std::vector<float> heights = Ground();
  std::unique_ptr<btHeightfieldTerrainShape> shape;
  if (state.range(0) == 0) {
    shape = std::make_unique<btHeightfieldTerrainShape>(RESOLUTION, RESOLUTION, heights.data(), 0.0f, 1.0f, 1, false);
  } else {
    shape = std::make_unique<engine::HeightFieldShape>(RESOLUTION, RESOLUTION, heights.data(), 0.0f, 1.0f);
  }
  const float cell = CHUNK / static_cast<float>(RESOLUTION - 1);
  shape->setLocalScaling(btVector3(cell, DEPTH, cell));
  // Wheel-sized boxes (0.7 m) across the chunk, resting on the surface: the shape's local space centres it.
  std::vector<btVector3> centres;
  for (int box = 0; box < BOXES; ++box) {
    const float x = -CHUNK / 2.0f + CHUNK * static_cast<float>(box % 32) / 32.0f + 1.3f;
    const int row = box / 32;  // whole rows of 32 boxes
    const float z = -CHUNK / 2.0f + CHUNK * static_cast<float>(row) / 16.0f + 0.7f;
    centres.emplace_back(x, 0.0f, z);
  }
  const btVector3 half(0.35f, 0.35f, 0.35f);
  Counter counter;
  for (auto _ : state)
    for (const btVector3& centre : centres) shape->processAllTriangles(&counter, centre - half, centre + half);
  state.counters["triangles_per_box"] =
      static_cast<double>(counter.triangles) / (static_cast<double>(state.iterations()) * BOXES);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * BOXES);
}
BENCHMARK(BM_HeightFieldTriangles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
