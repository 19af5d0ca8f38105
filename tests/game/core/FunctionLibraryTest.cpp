/*
 * Checks the numeric helpers with hand-computed values: the spring step, the easing curves, the
 * clamped linear steps and the time text. The spring keeps no state of its own. Its caller owns
 * the velocity, which goes in by reference and comes back changed, so a motion is a chain of calls
 * fed with the previous position and velocity. The other helpers depend on their arguments alone.
 * Exact comparison is used where results are exact in binary or clamped, and a tolerance where
 * cosines and powers round.
 */
#include "game/core/FunctionLibrary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace game {
namespace {

TEST(FunctionLibraryTest, SpringStepsAndKeepsVelocity) {
  float velocity = 0.0f;
  EXPECT_EQ(FunctionLibrary::Spring(2.0f, 2.0f, velocity, 3.0f, 0.9f), 2.0f);
  EXPECT_EQ(velocity, 0.0f);

  // velocity <- (0 + 10 / 2) * 0.5 = 2.5, then (2.5 + 7.5 / 2) * 0.5 = 3.125.
  velocity = 0.0f;
  float position = FunctionLibrary::Spring(0.0f, 10.0f, velocity, 2.0f, 0.5f);
  EXPECT_EQ(position, 2.5f);
  EXPECT_EQ(velocity, 2.5f);
  // The position moves by the new velocity, not the old one: 2.5 + 3.125 = 5.625. Feeding back
  // both results is what makes this the second step of one motion.
  position = FunctionLibrary::Spring(position, 10.0f, velocity, 2.0f, 0.5f);
  EXPECT_EQ(velocity, 3.125f);
  EXPECT_EQ(position, 5.625f);

  // The vector forms are the same rule per component.
  engine::Vector3 velocity3(0.0f, 1.0f, -2.0f);
  const engine::Vector3 source3(1.0f, -4.0f, 8.0f);
  const engine::Vector3 dest3(3.0f, 6.0f, -1.0f);
  const engine::Vector3 next3 = FunctionLibrary::Spring(source3, dest3, velocity3, 4.0f, 0.75f);
  engine::Vector2 velocity2(0.5f, -0.25f);
  const engine::Vector2 next2 =
      FunctionLibrary::Spring(engine::Vector2(1.0f, 2.0f), engine::Vector2(-3.0f, 5.0f), velocity2, 4.0f, 0.75f);
  // The starting velocities are listed again because the vector call has already overwritten
  // velocity3 with its results.
  const float scalarVelocities[] = {0.0f, 1.0f, -2.0f};
  for (int k = 0; k < 3; ++k) {
    float v = scalarVelocities[k];
    EXPECT_EQ(next3[k], FunctionLibrary::Spring(source3[k], dest3[k], v, 4.0f, 0.75f));
    EXPECT_EQ(velocity3[k], v);
  }
  float vx = 0.5f;
  float vy = -0.25f;
  EXPECT_EQ(next2.x, FunctionLibrary::Spring(1.0f, -3.0f, vx, 4.0f, 0.75f));
  EXPECT_EQ(next2.y, FunctionLibrary::Spring(2.0f, 5.0f, vy, 4.0f, 0.75f));
  EXPECT_EQ(velocity2, engine::Vector2(vx, vy));
}

TEST(FunctionLibraryTest, EaseCurveKeepsItsFixedPoints) {
  for (const float power : {0.0f, 0.5f, 1.0f, 3.0f, 10.0f}) {
    EXPECT_NEAR(FunctionLibrary::EaseCurveMapping(0.0f, power), 0.0f, 1e-6f) << "power " << power;
    EXPECT_NEAR(FunctionLibrary::EaseCurveMapping(0.5f, power), 0.5f, 1e-6f) << "power " << power;
    EXPECT_NEAR(FunctionLibrary::EaseCurveMapping(1.0f, power), 1.0f, 1e-6f) << "power " << power;
  }
  // Power 0 is the plain cosine ease; higher powers are steeper around the middle.
  for (const float val : {0.1f, 0.3f, 0.7f}) {
    EXPECT_NEAR(FunctionLibrary::EaseCurveMapping(val, 0.0f), 0.5f - 0.5f * std::cos(FunctionLibrary::PI * val), 1e-6f);
  }
  // With the midpoint fixed at 0.5, a steeper middle means lower values before it and higher ones
  // after it, hence the opposite comparisons.
  EXPECT_LT(FunctionLibrary::EaseCurveMapping(0.3f, 5.0f), FunctionLibrary::EaseCurveMapping(0.3f, 0.0f));
  EXPECT_GT(FunctionLibrary::EaseCurveMapping(0.7f, 5.0f), FunctionLibrary::EaseCurveMapping(0.7f, 0.0f));
  EXPECT_NEAR(FunctionLibrary::EaseOutCurveMapping(0.0f), 0.0f, 1e-7f);
  EXPECT_NEAR(FunctionLibrary::EaseOutCurveMapping(1.0f), 1.0f, 1e-7f);
  // One half at one third fits a quarter sine wave, sin(30°) = 0.5; a straight line would give
  // 0.333.
  EXPECT_NEAR(FunctionLibrary::EaseOutCurveMapping(1.0f / 3.0f), 0.5f, 1e-6f);
}

TEST(FunctionLibraryTest, ClampedLinearStepsStopAtTheTarget) {
  struct Case {
    float value;
    float target;
    float delta;
    float increase;
    float decrease;
    float movement;
  };
  // Increase and Decrease each move one way only, so a value already past the target snaps to it:
  // Increase takes 5 to 3 at once, and Decrease takes 1 to 3. Movement picks the direction itself,
  // and 3.2 − 0.5 = 2.7 would overshoot, so it stops at 3.
  const Case cases[] = {
      // value, target, delta: Increase, Decrease, Movement
      {3.0f, 3.0f, 0.5f, 3.0f, 3.0f, 3.0f}, {2.9f, 3.0f, 0.5f, 3.0f, 3.0f, 3.0f},
      {1.0f, 3.0f, 0.5f, 1.5f, 3.0f, 1.5f}, {5.0f, 3.0f, 0.5f, 3.0f, 4.5f, 4.5f},
      {3.2f, 3.0f, 0.5f, 3.0f, 3.0f, 3.0f}, {-1.0f, -4.0f, 1.0f, -4.0f, -2.0f, -2.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FunctionLibrary::ClampedLinearIncrease(c.value, c.target, c.delta), c.increase) << c.value;
    EXPECT_EQ(FunctionLibrary::ClampedLinearDecrease(c.value, c.target, c.delta), c.decrease) << c.value;
    EXPECT_EQ(FunctionLibrary::ClampedLinearMovement(c.value, c.target, c.delta), c.movement) << c.value;
  }
}

TEST(FunctionLibraryTest, FormatTimeShowsMinutesSecondsAndMilliseconds) {
  struct Case {
    float seconds;
    const char* expected;
  };
  // The sign is dropped as well as the hours: 7265.25 s is 2 h 1 min 5.25 s and prints 01:05.250.
  // Values that are not finite print as zero.
  const Case cases[] = {
      {0.0f, "00:00.000"},
      {75.5f, "01:15.500"},
      {3700.0f, "01:40.000"},   // the hour is dropped
      {59.9996f, "01:00.000"},  // rounds to the nearest millisecond, carrying into the minute
      {1.2344f, "00:01.234"},
      {1.2346f, "00:01.235"},
      {599.999f, "09:59.999"},
      {3599.999f, "59:59.999"},
      {7265.25f, "01:05.250"},
      {-75.5f, "01:15.500"},
      {std::numeric_limits<float>::quiet_NaN(), "00:00.000"},
      {std::numeric_limits<float>::infinity(), "00:00.000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FunctionLibrary::FormatTime(c.seconds), c.expected) << c.seconds;
  // Times far beyond an hour still print the pattern, with the minutes of the hour.
  for (const float seconds : {1e7f, 3.4e38f, -1e20f}) {
    const std::string text = FunctionLibrary::FormatTime(seconds);
    // Stops the test on a wrong length, since the fixed positions read below need all nine
    // characters.
    ASSERT_EQ(text.size(), 9u) << text;
    for (const size_t digit : {0u, 1u, 3u, 4u, 6u, 7u, 8u}) EXPECT_TRUE(std::isdigit(text[digit])) << text;
    EXPECT_EQ(text[2], ':') << text;
    EXPECT_EQ(text[5], '.') << text;
    EXPECT_LT(std::stoi(text.substr(0, 2)), 60) << text;
    EXPECT_LT(std::stoi(text.substr(3, 2)), 60) << text;
  }
}

}  // namespace
}  // namespace game
