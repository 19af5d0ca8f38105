/*
 * Checks the terrain's height function, the sampled grid built from it and the ground rotation
 * derived from it. Most tests start from the settings in Hills, which differ only in their offset,
 * and call the functions directly without a scene. Grid samples are heights relative to the
 * chunk's base and depth, clamped to 0 to 1, with rivers pressed down to 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Rotation.h"
#include "game/world/TerrainChunk.h"
#include "game/world/TerrainManager.h"

namespace {
using game::TerrainChunk;
using game::TerrainManager;

TerrainManager::HeightSettings Hills(float offset) {
  TerrainManager::HeightSettings settings;
  settings.chunkSize = 300.0f;
  settings.incline = 60.0f;
  settings.terrainFrequency = 3.0f;
  settings.bumpDepth = 4.0f;
  settings.hillDepth = 30.0f;
  settings.ridgeDepth = 6.0f;
  settings.randomnessOffset = offset;
  return settings;
}

// Compares the stored bits, which is stricter than ==: 0.0 and -0.0 differ here, so even a change
// in sign of zero would be noticed.
bool SameBits(float a, float b) {
  uint32_t aBits = 0;
  uint32_t bBits = 0;
  std::memcpy(&aBits, &a, sizeof a);
  std::memcpy(&bBits, &b, sizeof b);
  return aBits == bBits;
}

TEST(TerrainHeightTest, EqualSettingsGiveBitIdenticalHeightsAndAnotherOffsetTheSameSlope) {
  const TerrainManager::HeightSettings a = Hills(4711.0f), b = Hills(4711.0f), other = Hills(83021.0f);
  // The largest gap allowed is 4 + 30 = 34. The ridge depth of 6 is left out, because the ridge
  // does not depend on the offset.
  const float amplitude = a.bumpDepth + a.hillDepth;
  float largestDifference = 0.0f;
  for (float x = -600.0f; x < 5000.0f; x += 37.3f) {
    for (const float z : {0.0f, 13.7f, 50.0f, 299.0f}) {
      ASSERT_TRUE(SameBits(a.Height(x, z), b.Height(x, z))) << x << ", " << z;
      // The noise terms are the only ones the offset moves: the slope and the ridge stay.
      const float difference = std::fabs(a.Height(x, z) - other.Height(x, z));
      ASSERT_LE(difference, amplitude) << x << ", " << z;
      largestDifference = std::max(largestDifference, difference);
    }
  }
  EXPECT_GT(largestDifference, 1.0f) << "a new offset is a new landscape";
}

TEST(TerrainHeightTest, TheGridMatchesTheHeightFunctionBitForBitAndClampsToTheChunkRange) {
  TerrainChunk::GenerationInput input;
  input.settings = Hills(123.0f);
  input.subdivisions = 5;
  // A shallow range on a steep slope: the uphill edge lies above it, the downhill edge below it.
  input.chunkDepth = 20.0f;
  // The base lies 10 below the ground at the chunk's middle, and a depth of 20 ends 10 above it.
  // The incline of 60 over the chunk carries the edges out of that range.
  input.transformPosition = engine::Vector3(600.0f, input.settings.Height(750.0f, 150.0f) - 10.0f, 0.0f);
  input.rivers = {{640.0f, 660.0f}};
  const std::vector<float> grid = TerrainChunk::GenerateHeights(input);
  const int segments = input.Segments();
  ASSERT_EQ(grid.size(), static_cast<size_t>(segments * segments));
  int floors = 0, tops = 0;
  for (int z = 0; z < segments; ++z) {
    for (int x = 0; x < segments; ++x) {
      const float sample = grid[static_cast<size_t>(z) * segments + x];
      ASSERT_TRUE(SameBits(sample, TerrainChunk::CalculateHeight(input, x, z))) << x << ", " << z;
      // An exact comparison works because clamping yields exactly 0 or 1.
      floors += sample == 0.0f;
      tops += sample == 1.0f;
    }
  }
  EXPECT_GT(tops, 0);
  EXPECT_GT(floors, 0);
  // The query keeps answering unclamped heights.
  EXPECT_GT(input.settings.Height(600.0f, 150.0f), input.transformPosition.y + input.chunkDepth);
  EXPECT_LT(input.settings.Height(900.0f, 150.0f), input.transformPosition.y);
}

TEST(TerrainHeightTest, ARiverCarvesOnlySamplesStrictlyInsideItsXExtentAcrossTheWholeWidth) {
  TerrainChunk::GenerationInput input;
  input.settings = Hills(0.0f);
  input.subdivisions = 2;  // samples every 75 m
  input.chunkDepth = 1000.0f;
  // A base at -500 with a depth of 1000 keeps the hills well inside the range, so a sample of 0
  // can come from the river alone.
  input.transformPosition = engine::Vector3(0.0f, -500.0f, 0.0f);
  input.rivers = {{75.0f, 225.0f}};
  const std::vector<float> grid = TerrainChunk::GenerateHeights(input);
  for (int z = 0; z < 5; ++z) {
    for (int x = 0; x < 5; ++x) {
      const float sample = grid[static_cast<size_t>(z) * 5 + x];
      // The samples lie at x 0, 75, 150, 225 and 300. Those at 75 and 225 fall exactly on the
      // river's edges and stay uncarved, which leaves only 150.
      if (x == 2) EXPECT_EQ(sample, 0.0f) << "x 150 lies inside, at every z (" << z << ")";
      else EXPECT_GT(sample, 0.0f) << "x " << 75 * x << " is not carved";
    }
  }
}

TEST(TerrainHeightTest, FlatLevelGroundFacesStraightUpAndASlopeTiltsTheGroundRotation) {
  TerrainManager flat;
  flat.incline = flat.bumpDepth = flat.hillDepth = flat.ridgeDepth = 0.0f;
  EXPECT_LT(engine::Rotation::Angle(flat.GetRotationAtPosition(123.0f, 50.0f), engine::Rotation::Identity()), 1e-3f);

  TerrainManager sloped;
  sloped.bumpDepth = sloped.hillDepth = sloped.ridgeDepth = 0.0f;
  sloped.incline = 300.0f;  // 45 degrees downhill along x
  const engine::Vector3 up = engine::Rotation::Up(sloped.GetRotationAtPosition(10.0f, 50.0f));
  // Ground that falls one unit for each unit of x has the normal (0.707, 0.707, 0), which leans
  // downhill. The forward axis stays along z, as the slope has no part in that direction.
  EXPECT_NEAR(up.x, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(up.y, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(engine::Rotation::Forward(sloped.GetRotationAtPosition(10.0f, 50.0f)).z, 1.0f, 1e-3f);
}

}  // namespace
