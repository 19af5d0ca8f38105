#include "engine/core/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Pinned once: any change to the tables, the fade or the arithmetic order changes the landscape players see
// for a given terrain offset, and must show up here.
TEST(NoiseTest, GivesTheSameBitsForFixedArguments) {
  struct Case {
    float x;
    float y;
    float expected;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0.5f},
      {0.5f, 0.5f, 0.198223293f},
      {1.25f, -3.75f, 0.436024845f},
      {-0.3f, 0.7f, 0.469283611f},
      {3.14159f, 2.71828f, 0.731030881f},
      {12345.678f, -987.654f, 0.475067914f},
      {100123.5f, 0.33f, 0.698759198f},
      {-54321.1f, 77.7f, 0.661828339f},
      {-1e9f, 0.25f, 0.557163119f},
      {0.0371f, 255.9f, 0.428411245f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Noise::Perlin(c.x, c.y), c.expected) << "at (" << c.x << ", " << c.y << ")";
  }
}

TEST(NoiseTest, IsOneHalfOnTheLattice) {
  const float points[] = {0.0f, 1.0f, -1.0f, 7.0f, -255.0f, 256.0f, 100000.0f, -99999.0f, 16777216.0f};
  for (const float x : points) {
    for (const float y : points) EXPECT_EQ(Noise::Perlin(x, y), 0.5f) << "at (" << x << ", " << y << ")";
  }
}

// The lattice hash wraps every 256 cells, so shifting by a multiple of 256 must give the very same bits:
// near the origin, far out where floats get coarse (a different floor path), and for negative arguments.
TEST(NoiseTest, RepeatsEvery256CellsAtAnyDistance) {
  struct Case {
    float x;
    float shiftedX;
  };
  const Case cases[] = {
      {0.5f, 256.5f},      {0.5f, -255.5f},        {255.5f, 4194303.5f}, {0.5f, 4194304.5f},
      {0.5f, -4194303.5f}, {128.25f, 1048704.25f}, {8.0f, 67108872.0f},  {-0.75f, -1048576.75f},
  };
  for (const Case& c : cases) {
    for (const float y : {0.3f, -17.8f, 200.125f}) {
      EXPECT_EQ(Noise::Perlin(c.x, y), Noise::Perlin(c.shiftedX, y)) << c.x << " vs " << c.shiftedX << ", y " << y;
      EXPECT_EQ(Noise::Perlin(y, c.x), Noise::Perlin(y, c.shiftedX)) << "y " << c.x << " vs " << c.shiftedX;
    }
  }
}

TEST(NoiseTest, StaysWithinZeroToOneAndUsesTheRange) {
  // A cheap deterministic scatter over positive, negative and far-away cells.
  float low = 1.0f;
  float high = 0.0f;
  double sum = 0.0;
  constexpr int SAMPLES = 200000;
  for (int i = 0; i < SAMPLES; ++i) {
    const int lap = i / 997;  // each lap of 997 samples starts 517 further along
    const float x = static_cast<float>(i % 997) * 0.731f - 300.0f + static_cast<float>(lap) * 517.0f;
    const float y = static_cast<float>(i % 641) * 0.419f - 150.0f;
    const float value = Noise::Perlin(x, y);
    ASSERT_GE(value, 0.0f) << "at (" << x << ", " << y << ")";
    ASSERT_LE(value, 1.0f) << "at (" << x << ", " << y << ")";
    low = std::fmin(low, value);
    high = std::fmax(high, value);
    sum += value;
  }
  EXPECT_LT(low, 0.1f);
  EXPECT_GT(high, 0.9f);
  EXPECT_NEAR(sum / SAMPLES, 0.5, 0.02);
  std::cout << "noise range seen over " << SAMPLES << " samples: " << low << " .. " << high << "\n";
}

// Walks a line through many cells in small steps: the value may change only as fast as the gradients allow
// (a wrong hash at a cell border or a broken floor for negative inputs shows as a jump), and the slope on
// either side of each border must agree (the fade keeps the noise smooth, not only continuous).
TEST(NoiseTest, IsSmoothAcrossCellBordersIncludingNegativeAndFarCoordinates) {
  struct Line {
    float startX;
    float y;
  };
  // Far from the origin floats are coarser, so the far lines start on values where 1/64 steps are exact.
  const Line lines[] = {{-6.0f, 0.37f}, {-6.0f, -2.61f}, {99990.0f, 13.25f}, {-40000.0f, -7.5f}};
  constexpr float STEP = 1.0f / 64.0f;
  constexpr float MAX_SLOPE = 3.0f;  // about 1.4 is the steepest seen
  for (const Line& line : lines) {
    for (int k = 0; k < 12 * 64; ++k) {
      const float x = line.startX + static_cast<float>(k) * STEP;
      const float here = Noise::Perlin(x, line.y);
      const float next = Noise::Perlin(x + STEP, line.y);
      ASSERT_LT(std::fabs(next - here), MAX_SLOPE * STEP) << "jump after x = " << x << ", y = " << line.y;
      // Same along y, crossing the rows of cells.
      const float up = Noise::Perlin(line.y, x + STEP);
      ASSERT_LT(std::fabs(up - Noise::Perlin(line.y, x)), MAX_SLOPE * STEP) << "jump after y = " << x;
    }
  }
  // Near the origin, where a fine step is exact.
  constexpr float FINE = 1.0f / 1024.0f;
  for (const float y : {0.37f, -2.61f}) {
    for (int border = -5; border <= 5; ++border) {
      const float x = static_cast<float>(border);
      const float left = (Noise::Perlin(x, y) - Noise::Perlin(x - FINE, y)) / FINE;
      const float right = (Noise::Perlin(x + FINE, y) - Noise::Perlin(x, y)) / FINE;
      EXPECT_NEAR(left, right, 0.05f) << "kink at the border x = " << x << ", y = " << y;
    }
  }
}

TEST(NoiseTest, GridMatchesSingleSamplesBitForBit) {
  // Wider than one internal block of columns, and across negative, zero and far cells.
  std::vector<float> xs;
  xs.reserve(302);
  for (int i = 0; i < 300; ++i) xs.push_back(-3.3f + static_cast<float>(i) * 0.0371f);
  xs.push_back(100123.5f);
  xs.push_back(-54321.1f);
  const std::vector<float> ys = {-2.5f, -0.01f, 0.0f, 0.37f, 77.7f, 12345.678f};
  std::vector<float> grid(xs.size() * ys.size(), -1.0f);
  Noise::PerlinGrid(xs, ys, grid);
  for (size_t j = 0; j < ys.size(); ++j) {
    for (size_t i = 0; i < xs.size(); ++i) {
      ASSERT_EQ(grid[j * xs.size() + i], Noise::Perlin(xs[i], ys[j])) << "at (" << xs[i] << ", " << ys[j] << ")";
    }
  }
}

TEST(NoiseTest, GridRefusesAnOutputThatIsTooSmall) {
  LogCapture log;
  const std::vector<float> xs = {0.5f, 1.5f, 2.5f};
  const std::vector<float> ys = {0.5f, 1.5f};
  std::vector<float> out(5, -1.0f);
  Noise::PerlinGrid(xs, ys, out);
  EXPECT_EQ(out, std::vector<float>(5, -1.0f));
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Noise grid output is smaller than the grid."});
}

}  // namespace
}  // namespace engine
