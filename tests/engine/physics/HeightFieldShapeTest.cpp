#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/physics/HeightFieldShape.h"

namespace physics_tests {
namespace {

// Every triangle a walk hands on, as bits: its part and index, then its nine coordinates.
struct TriangleLog : btTriangleCallback {
  std::vector<uint32_t> words;
  void processTriangle(btVector3* triangle, int part, int index) override {
    words.push_back(static_cast<uint32_t>(part));
    words.push_back(static_cast<uint32_t>(index));
    for (int v = 0; v < 3; ++v) {
      for (int axis = 0; axis < 3; ++axis) {
        uint32_t bits = 0;
        const float value = triangle[v][axis];
        std::memcpy(&bits, &value, sizeof bits);
        words.push_back(bits);
      }
    }
  }
};

// The fast walk must hand on Bullet's own triangles in Bullet's order, bit for bit: contacts are made from
// them, and a trajectory depends on every one. Boxes small and large, inside, across the edges and outside
// the grid, over hills and plateaus of equal heights.
TEST(HeightFieldShapeTest, HandsOnBulletsTrianglesInBulletsOrder) {
  constexpr int RES = 33;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<float> samples(RES * RES);
  for (int j = 0; j < RES; ++j)
    for (int i = 0; i < RES; ++i) samples[static_cast<size_t>(j) * RES + i] = (i > 20 && j < 10) ? 0.5f : unit(random);
  float low = samples[0];
  float high = samples[0];
  for (const float sample : samples) {
    low = std::min(low, sample);
    high = std::max(high, sample);
  }
  const btVector3 scaling(300.0f / (RES - 1), 100.0f, 300.0f / (RES - 1));
  btHeightfieldTerrainShape bullet(RES, RES, samples.data(), low, high, 1, false);
  engine::HeightFieldShape fast(RES, RES, samples.data(), low, high);
  bullet.setLocalScaling(scaling);
  fast.setLocalScaling(scaling);

  std::uniform_real_distribution<float> across(-180.0f, 180.0f);
  std::uniform_real_distribution<float> height(-60.0f, 60.0f);
  std::uniform_real_distribution<float> extent(0.0f, 12.0f);
  size_t handedOn = 0;
  for (int box = 0; box < 2000; ++box) {
    const btVector3 center(across(random), height(random), across(random));
    const float grow = box % 50 == 0 ? 200.0f : 1.0f;
    const btVector3 half(extent(random) * grow, extent(random) * 0.3f, extent(random) * grow);
    TriangleLog expected;
    TriangleLog actual;
    bullet.processAllTriangles(&expected, center - half, center + half);
    fast.processAllTriangles(&actual, center - half, center + half);
    ASSERT_EQ(actual.words, expected.words) << "box " << box;
    handedOn += expected.words.size();
  }
  // The boxes met the surface often enough for the comparison to mean something.
  EXPECT_GT(handedOn, 2000u * 11u);
}

// The chunk ranges that ray casts skip by, made from the samples in place, are Bullet's own.
TEST(HeightFieldShapeTest, BuildsBulletsAcceleratorRanges) {
  struct Exposed : engine::HeightFieldShape {
    using HeightFieldShape::HeightFieldShape;
    const btAlignedObjectArray<Range>& Ranges() const { return m_vboundsGrid; }
  };
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (const int side : {33, 20}) {
    std::vector<float> samples(static_cast<size_t>(side * side));
    for (float& sample : samples) sample = unit(random) < 0.2f ? 0.5f : unit(random);
    for (const int chunk : {16, 7}) {
      Exposed bullet(side, side, samples.data(), 0.0f, 1.0f);
      Exposed fast(side, side, samples.data(), 0.0f, 1.0f);
      bullet.buildAccelerator(chunk);
      fast.BuildAccelerator(chunk);
      ASSERT_EQ(fast.Ranges().size(), bullet.Ranges().size());
      ASSERT_GT(bullet.Ranges().size(), 1);
      for (int i = 0; i < bullet.Ranges().size(); ++i) {
        EXPECT_EQ(fast.Ranges()[i].min, bullet.Ranges()[i].min) << side << "/" << chunk << " chunk " << i;
        EXPECT_EQ(fast.Ranges()[i].max, bullet.Ranges()[i].max) << side << "/" << chunk << " chunk " << i;
      }
    }
  }
}

}  // namespace
}  // namespace physics_tests
