/*
 * Pins down how a terrain's height grid is sized, written, sampled and lazily filled. Heights are
 * stored normalized from 0 to 1, row by row along z, and are scaled by the terrain size only when
 * a height is interpolated. Writes that do not fit are refused whole with an error, while values
 * out of range are clamped. A source function can stand in for the grid until something reads it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/terrain/TerrainData.h"

namespace {
using engine::TerrainData;
using engine::Vector3;

TEST(TerrainDataTest, ResolutionsRoundUpToTwoToTheNPlusOneWithinTheSupportedRange) {
  // For example 34 is above 33 (32 + 1), so it goes up to 65 (64 + 1). Requests outside the range
  // end at 3 or 4097.
  const struct {
    int requested, supported;
  } cases[] = {{-5, 3}, {0, 3}, {3, 3}, {4, 5}, {33, 33}, {34, 65}, {129, 129}, {4097, 4097}, {100000, 4097}};
  for (const auto& c : cases) {
    TerrainData data;
    data.SetHeightmapResolution(c.requested);
    EXPECT_EQ(data.HeightmapResolution(), c.supported) << c.requested;
    EXPECT_EQ(data.Heights().size(), static_cast<size_t>(c.supported) * c.supported);
  }
}

TEST(TerrainDataTest, BlocksLandAtTheirOffsetRowsAlongZAndAreClampedToTheUnitRange) {
  engine::LogCapture log;
  TerrainData data;
  data.SetHeightmapResolution(5);
  // Two columns, three rows, starting at column 1, row 2.
  const std::vector<float> block{0.1f, 0.2f, 0.3f, 0.4f, -1.0f, 7.0f};
  // The block is read row by row with two values to a row: 0.4 is its row 1, column 1, so it lands
  // at x = 2, z = 3, which is index 3 * 5 + 2 = 17.
  ASSERT_TRUE(data.SetHeights(1, 2, 2, 3, block));
  EXPECT_FLOAT_EQ(data.GetNormalizedHeight(1, 2), 0.1f);
  EXPECT_FLOAT_EQ(data.GetNormalizedHeight(2, 2), 0.2f);
  EXPECT_FLOAT_EQ(data.GetNormalizedHeight(1, 3), 0.3f);
  EXPECT_FLOAT_EQ(data.GetNormalizedHeight(1, 4), 0.0f);
  EXPECT_FLOAT_EQ(data.GetNormalizedHeight(2, 4), 1.0f);
  EXPECT_FLOAT_EQ(data.GetNormalizedHeight(0, 2), 0.0f) << "outside the block nothing changed";
  EXPECT_FLOAT_EQ(data.Heights()[3 * 5 + 2], 0.4f) << "stored as [row z][column x]";

  const std::vector<float> before = data.Heights();
  // Three misfits: columns 4 and 5 where the last is 4, one value for a block of four, and 24
  // values for a grid of 25. Each logs one error and writes nothing, not even the part that would
  // fit.
  EXPECT_FALSE(data.SetHeights(4, 0, 2, 1, std::vector<float>{1.0f, 1.0f}));
  EXPECT_FALSE(data.SetHeights(0, 0, 2, 2, std::vector<float>{1.0f}));
  EXPECT_FALSE(data.SetHeights(std::vector<float>(24, 1.0f)));
  EXPECT_EQ(data.Heights(), before);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 3u);
}

TEST(TerrainDataTest, InterpolatedHeightAndNormalFollowAnInclinedPlane) {
  // h = 0.25 + 0.5 u over a 100 × 40 × 100 terrain: a slope of 20 m per 100 m along x.
  TerrainData data;
  data.SetHeightmapResolution(9);
  data.SetSize(Vector3(100.0f, 40.0f, 100.0f));
  std::vector<float> heights(81);
  for (int z = 0; z < 9; ++z)
    for (int x = 0; x < 9; ++x) heights[static_cast<size_t>(z) * 9 + x] = 0.25f + 0.5f * static_cast<float>(x) / 8.0f;
  ASSERT_TRUE(data.SetHeights(heights));

  // The plane is linear in u and constant along z, so interpolation should match it between
  // samples too. At u = 0.3 the height is 40 * (0.25 + 0.15) = 16.
  for (const float u : {0.0f, 0.3f, 0.55f, 1.0f})
    EXPECT_NEAR(data.GetInterpolatedHeight(u, 0.7f), 40.0f * (0.25f + 0.5f * u), 1e-4f);
  EXPECT_NEAR(data.GetInterpolatedHeight(2.0f, 0.5f), 30.0f, 1e-4f) << "clamped to the far edge";
  // The height rises 40 * 0.5 = 20 over 100 along x, a gradient of 0.2, so the normal leans back
  // by -0.2. The corner samples (0, 0) and (8, 8) must give it too, although they lack neighbours
  // on two sides.
  const Vector3 expected = glm::normalize(Vector3(-0.2f, 1.0f, 0.0f));
  for (const Vector3& normal : {data.GetSampleNormal(0, 0), data.GetSampleNormal(4, 4), data.GetSampleNormal(8, 8),
                                data.GetInterpolatedNormal(0.37f, 0.81f)}) {
    EXPECT_NEAR(normal.x, expected.x, 1e-5f);
    EXPECT_NEAR(normal.y, expected.y, 1e-5f);
    EXPECT_NEAR(normal.z, 0.0f, 1e-5f);
  }
}

}  // namespace

// A grid given as a source is worked out once, on the first read of any kind, and clamped as SetHeights
// clamps; a grid set or a resolution changed before that replaces it unrun.
TEST(TerrainDataTest, AHeightsSourceRunsOnceOnTheFirstReadUnlessReplacedBefore) {
  int runs = 0;
  const auto ramp = [&runs] {
    ++runs;
    std::vector<float> grid(9);
    // Runs from -0.5 at index 0 through 0.5 at index 4 to 1.5 at index 8, so both ends need
    // clamping and the centre does not.
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = static_cast<float>(i) * 0.25f - 0.5f;
    return grid;
  };
  TerrainData data;
  data.SetHeightmapResolution(3);
  data.SetHeightsSource(ramp);
  EXPECT_TRUE(data.HeightsPending());
  EXPECT_EQ(runs, 0);
  EXPECT_FLOAT_EQ(data.GetNormalizedHeight(1, 1), 0.5f);
  EXPECT_FLOAT_EQ(data.GetNormalizedHeight(0, 0), 0.0f) << "clamped";
  EXPECT_FLOAT_EQ(data.Heights()[8], 1.0f) << "clamped";
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(data.HeightsPending());

  data.SetHeightsSource(ramp);
  // Setting a grid drops the pending source, so the count stays at 1. No size was set, and the
  // expected height equals the normalized value.
  ASSERT_TRUE(data.SetHeights(std::vector<float>(9, 0.125f)));
  EXPECT_FLOAT_EQ(data.GetInterpolatedHeight(0.5f, 0.5f), 0.125f);
  data.SetHeightsSource(ramp);
  // The new resolution also discards the source and leaves a grid of 25 zeros.
  data.SetHeightmapResolution(5);
  EXPECT_EQ(data.Heights(), std::vector<float>(25, 0.0f));
  EXPECT_EQ(runs, 1);
}
