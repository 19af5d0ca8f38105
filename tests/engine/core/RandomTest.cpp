/*
 * Checks the seeded random generator: equal seeds or restored states must replay equal draws, and
 * integer and float ranges must respect their ends. RandomStream objects carry their own state,
 * while the Random functions share one default stream, so the tests using it seed it before
 * drawing. Draws advance the state, so two sequences match only if both sides draw in the same
 * order. To hit the exact ends of the float mapping, a state is built backwards from the wanted
 * output and installed just before the draw.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/core/RandomStream.h"

namespace engine {
namespace {

// A state whose next draw is exactly `output`: the scrambler rotl(s1 * 5, 7) * 9 inverted with the inverses
// of 5 and 9 modulo 2^32. Lets the tests reach the very ends of the float mappings.
RandomState StateDrawing(uint32_t output) {
  constexpr uint32_t INVERSE_OF_9 = 0x38E38E39u;
  constexpr uint32_t INVERSE_OF_5 = 0xCCCCCCCDu;
  // Both products wrap to 1 in 32 bits: 9 * 0x38E38E39 is 2^33 + 1, and 5 * 0xCCCCCCCD is 2^34 +
  // 1.
  static_assert(9u * INVERSE_OF_9 == 1u && 5u * INVERSE_OF_5 == 1u);
  // The scrambler is undone last step first: the factor 9, then the rotation (right by 7 cancels
  // left by 7), then the factor 5.
  const uint32_t rotated = output * INVERSE_OF_9;
  const uint32_t s1 = ((rotated >> 7) | (rotated << 25)) * INVERSE_OF_5;
  RandomState state;
  // The draw depends on s1 alone. The other words are nonzero so that the state is not all zero,
  // which SetState would replace, even if s1 comes out as 0.
  state.words = {0x12345678u, s1, 0x9ABCDEF0u, 0x0F1E2D3Cu};
  return state;
}

TEST(RandomTest, SameSeedGivesTheSameSequence) {
  RandomStream a(1234);
  RandomStream b(1234);
  RandomStream other(1235);
  int differences = 0;
  for (int i = 0; i < 500; ++i) {
    const int32_t fromA = a.Range(0, 1000000);
    ASSERT_EQ(fromA, b.Range(0, 1000000));
    ASSERT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
    ASSERT_EQ(a.Value(), b.Value());
    differences += fromA != other.Range(0, 1000000) ? 1 : 0;
    // These results are dropped, but the draws keep this stream in step with the other two, so the
    // integers compared come from the same place in each sequence.
    other.Range(-1.0f, 1.0f);
    other.Value();
  }
  EXPECT_GT(differences, 490);
}

// The algorithm is part of what a seed means: a run recorded on one platform replays on another.
TEST(RandomTest, DrawsAreFixedForAGivenSeed) {
  RandomStream stream(42);
  const uint32_t expected[] = {1776835114u, 4165204688u, 17111135u, 2317295270u};
  for (const uint32_t value : expected) EXPECT_EQ(stream.NextUInt(), value);
  RandomStream negative(-7);
  EXPECT_EQ(negative.Range(0, 100000), 39370);
  EXPECT_EQ(negative.Range(0, 100000), 35332);
  EXPECT_EQ(negative.Range(0, 100000), 11880);
}

TEST(RandomTest, DefaultStreamReplaysFromSeedAndFromSavedState) {
  Random::InitState(99);
  std::vector<float> first;
  first.reserve(20);
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0.0f, 10.0f));
  Random::InitState(99);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Random::Range(0.0f, 10.0f), first[i]);

  const RandomState saved = Random::GetState();
  // The replay below must repeat these two calls in this order, integer first, because both
  // consume the same stream.
  const int32_t a = Random::Range(0, 1 << 30);
  const float b = Random::Value();
  Random::SetState(saved);
  EXPECT_EQ(Random::Range(0, 1 << 30), a);
  EXPECT_EQ(Random::Value(), b);
}

TEST(RandomTest, AllZeroStateIsReplacedByAWorkingOne) {
  RandomStream stream(5);
  stream.SetState(RandomState{});
  EXPECT_EQ(stream.GetState(), RandomStream(0).GetState());
  // A single draw may rightly be 0, so two are combined; the order in which they are evaluated
  // doesn't matter to the OR.
  EXPECT_NE(stream.NextUInt() | stream.NextUInt(), 0u);
}

TEST(RandomTest, IntegerRangeExcludesItsUpperBound) {
  struct Case {
    int32_t min;
    int32_t max;
  };
  const Case cases[] = {{0, 10}, {-5, 5}, {0, 1}, {-3, -2}, {7, 9}, {-100000, 100000}, {INT_MIN, INT_MAX}};
  RandomStream stream(7);
  for (const Case& c : cases) {
    // Widened first, since INT_MAX - INT_MIN is 4294967295 and would overflow 32 bits.
    const int64_t span = static_cast<int64_t>(c.max) - c.min;
    // Counting is for spans up to 10. For wider ones the vector stays empty, which also skips the
    // 32-bit subtraction used as index below.
    std::vector<int> seen(span <= 10 ? static_cast<size_t>(span) : 0, 0);
    for (int i = 0; i < 2000; ++i) {
      const int32_t value = stream.Range(c.min, c.max);
      ASSERT_GE(value, c.min) << "Range(" << c.min << ", " << c.max << ")";
      ASSERT_LT(value, c.max) << "Range(" << c.min << ", " << c.max << ")";
      if (!seen.empty()) ++seen[static_cast<size_t>(value - c.min)];
    }
    // Small spans: every value from min to max - 1 turns up, in roughly equal shares.
    for (size_t k = 0; k < seen.size(); ++k) {
      // For Range(-5, 5) that is 200 hits per value, give or take 50.
      EXPECT_NEAR(seen[k], 2000.0 / static_cast<double>(seen.size()), 2000.0 / static_cast<double>(seen.size()) * 0.25)
          << "value " << c.min + static_cast<int32_t>(k) << " of Range(" << c.min << ", " << c.max << ")";
    }
  }
}

TEST(RandomTest, EmptyOrReversedIntegerRangeGivesItsMinimum) {
  const int32_t cases[][2] = {{5, 5}, {5, 3}, {-2, -9}, {INT_MAX, INT_MIN}};
  RandomStream stream(3);
  for (const auto& c : cases) {
    // Comparing whole states shows that an empty range doesn't shift the draws that follow it.
    const RandomState before = stream.GetState();
    EXPECT_EQ(stream.Range(c[0], c[1]), c[0]);
    EXPECT_EQ(stream.GetState(), before) << "an empty range draws nothing";
  }
  Random::InitState(1);
  EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
  struct Case {
    float min;
    float max;
  };
  // Unlike the integer version, a reversed pair such as 5 and 2 still spans the values between.
  // The last pair is wider than the largest float, so a plain max - min would become infinite.
  const Case cases[] = {{0.0f, 1.0f}, {-2.5f, 7.5f}, {1.0f, 1.2f},       {-0.004f, 0.004f},
                        {3.0f, 3.0f}, {5.0f, 2.0f},  {-3.4e38f, 3.4e38f}};
  RandomStream stream(11);
  for (const Case& c : cases) {
    const float low = c.min < c.max ? c.min : c.max;
    const float high = c.min < c.max ? c.max : c.min;
    for (int i = 0; i < 1000; ++i) {
      const float value = stream.Range(c.min, c.max);
      ASSERT_GE(value, low) << "Range(" << c.min << ", " << c.max << ")";
      ASSERT_LE(value, high) << "Range(" << c.min << ", " << c.max << ")";
    }
  }
}

TEST(RandomTest, FloatDrawsReachBothEndsExactly) {
  RandomStream stream;
  // The low 8 bits are set here and clear in the other constant, so the exact 0 and 1 below also
  // show that they don't count.
  const uint32_t lowest = 0x000000FFu;   // top 24 bits all clear
  const uint32_t highest = 0xFFFFFF00u;  // top 24 bits all set
  stream.SetState(StateDrawing(lowest));
  EXPECT_EQ(stream.Value(), 0.0f);
  stream.SetState(StateDrawing(highest));
  EXPECT_EQ(stream.Value(), 1.0f);
  const float ends[][2] = {{1.0f, 1.2f}, {-0.004f, 0.004f}, {0.1f, 0.3f}, {-300.0f, -201.0f}};
  for (const auto& e : ends) {
    // Installed again for every draw, because the draw before has moved the state on.
    stream.SetState(StateDrawing(lowest));
    EXPECT_EQ(stream.Range(e[0], e[1]), e[0]);
    stream.SetState(StateDrawing(highest));
    EXPECT_EQ(stream.Range(e[0], e[1]), e[1]);
  }
}

TEST(RandomTest, ValueIsUniformOnAverage) {
  RandomStream stream(2024);
  double sum = 0.0;
  int belowQuarter = 0;
  constexpr int DRAWS = 20000;
  for (int i = 0; i < DRAWS; ++i) {
    const float value = stream.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    sum += value;
    belowQuarter += value < 0.25f ? 1 : 0;
  }
  EXPECT_NEAR(sum / DRAWS, 0.5, 0.01);
  // A skewed distribution can still average 0.5, so the share below a quarter is checked too: 5000
  // expected, within 500.
  EXPECT_NEAR(belowQuarter, DRAWS / 4.0, DRAWS / 40.0);
}

}  // namespace
}  // namespace engine
