/*
 * Checks scalar and vector math helpers against tables of inputs and results worked out by hand.
 * The smoothing functions are run as a simulation instead: value and velocity are fed back for
 * hundreds of steps, and conditions such as no overshoot and limited speed are checked along the
 * way. Degenerate input, such as equal bounds, zero vectors and a zero time step, must give a
 * defined result.
 */
#include "engine/core/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/VectorMath.h"

namespace engine {
namespace {

// One row of a table: up to three arguments and the result. Functions with two arguments leave c
// at 0.
struct Case3 {
  float a;
  float b;
  float c;
  float expected;
};

TEST(MathfTest, InterpolationAndClamping) {
  // Bounds may be reversed: from 10 to 0, the value 2.5 is (2.5 - 10) / (0 - 10) = 0.75 of the
  // way. Equal bounds give 0 and not a division by zero.
  const Case3 inverseLerp[] = {
      {0.0f, 10.0f, 5.0f, 0.5f},  {10.0f, 0.0f, 2.5f, 0.75f}, {0.0f, 10.0f, -3.0f, 0.0f},
      {0.0f, 10.0f, 30.0f, 1.0f}, {4.0f, 4.0f, 4.0f, 0.0f},   {4.0f, 4.0f, 9.0f, 0.0f},
  };
  for (const Case3& c : inverseLerp) {
    EXPECT_EQ(Mathf::InverseLerp(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
  }
  const Case3 lerp[] = {{2.0f, 4.0f, 0.5f, 3.0f}, {2.0f, 4.0f, -1.0f, 2.0f}, {2.0f, 4.0f, 2.0f, 4.0f}};
  for (const Case3& c : lerp) EXPECT_EQ(Mathf::Lerp(c.a, c.b, c.c), c.expected);
  EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 2.0f), 6.0f);
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_EQ(Mathf::Clamp(-1.5f, -1.0f, 1.0f), -1.0f);
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  // Zero counts as positive, so the result is not 0 here.
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.001f), -1.0f);
  EXPECT_EQ(Mathf::PI, 3.1415927f);
}

TEST(MathfTest, MoveTowardsNeverPassesTheTarget) {
  // A step longer than the remaining distance lands exactly on the target: 0.9 with a step of 0.3
  // gives 1, not 1.2.
  const Case3 cases[] = {
      {0.0f, 1.0f, 0.3f, 0.3f},    {0.9f, 1.0f, 0.3f, 1.0f}, {1.0f, -1.0f, 0.5f, 0.5f},
      {-0.2f, -1.0f, 5.0f, -1.0f}, {2.0f, 2.0f, 0.1f, 2.0f}, {0.0f, 1.0f, -0.25f, -0.25f},  // negative steps back
  };
  for (const Case3& c : cases) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.a, c.b, c.c), c.expected) << c.a << " -> " << c.b << " by " << c.c;
  }
}

TEST(MathfTest, AnglesWrapTheShortWay) {
  // The difference is brought into the range above -180 up to and including 180: 350 - 10 = 340
  // becomes -20, and 181 becomes -179, while 180 stays.
  const Case3 deltaAngle[] = {
      // current, target, unused, expected
      {10.0f, 350.0f, 0, -20.0f}, {350.0f, 10.0f, 0, 20.0f},  {0.0f, 180.0f, 0, 180.0f},
      {0.0f, 181.0f, 0, -179.0f}, {-720.0f, 45.0f, 0, 45.0f}, {90.0f, -270.0f, 0, 0.0f},
  };
  for (const Case3& c : deltaAngle) {
    EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
  }
  // The result is not wrapped back: halfway along the 20 degrees from 350 is 360, not 0.
  EXPECT_NEAR(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
  // The step covers the whole gap, so the target comes back as it was passed in, 10 and not 370.
  EXPECT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
  // The result is below the length, so 3 wraps to 0, and negative input wraps upwards: -1 gives 2.
  const Case3 repeat[] = {{7.0f, 3.0f, 0, 1.0f}, {-1.0f, 3.0f, 0, 2.0f}, {3.0f, 3.0f, 0, 0.0f}};
  for (const Case3& c : repeat) EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a;
  // Rises to 3 and falls back over a period of 6, so 4 gives 6 - 4 = 2 and 6.5 gives 0.5.
  const Case3 pingPong[] = {{1.0f, 3.0f, 0, 1.0f}, {4.0f, 3.0f, 0, 2.0f}, {6.5f, 3.0f, 0, 0.5f}};
  for (const Case3& c : pingPong) EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << c.a;
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  struct Case {
    float from;
    float to;
    float smoothTime;
    float maxSpeed;
  };
  const Case cases[] = {{0.0f, 10.0f, 0.3f, Mathf::Infinity},
                        {10.0f, -4.0f, 0.1f, Mathf::Infinity},
                        {0.0f, 10.0f, 0.3f, 2.0f},
                        {5.0f, 5.0f, 0.2f, Mathf::Infinity}};
  for (const Case& c : cases) {
    float value = c.from;
    // SmoothDamp updates the velocity through this variable, so it has to survive from step to
    // step.
    float velocity = 0.0f;
    float previous = value;
    // 600 steps of 0.02 s are 12 s, enough for the row limited to speed 2, which needs at least 5
    // s to cover its distance of 10.
    for (int step = 0; step < 600; ++step) {
      value = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, 0.02f);
      // Monotonic towards the target, never beyond it, and within the speed limit.
      ASSERT_LE(std::fabs(c.to - value), std::fabs(c.to - previous) + 1e-5f) << "step " << step;
      ASSERT_TRUE(c.to >= c.from ? value <= c.to : value >= c.to) << "overshoot at step " << step;
      ASSERT_LE(std::fabs(value - previous), c.maxSpeed * 0.02f * 1.001f + 1e-5f) << "too fast at step " << step;
      previous = value;
    }
    EXPECT_NEAR(value, c.to, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
  }
  // Reaching the target in one big step settles it at rest rather than passing it.
  float velocity = 50.0f;
  EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10.0f, velocity, 0.1f, Mathf::Infinity, 0.5f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);
  // A zero step changes nothing and leaves no NaN behind.
  velocity = 0.0f;
  EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.1f, Mathf::Infinity, 0.0f), 3.0f);
  EXPECT_EQ(velocity, 0.0f);
  // A zero step must also keep a velocity that is already there.
  velocity = 1.0f;
  EXPECT_EQ(Mathf::SmoothDamp(1.0f, 3.0f, velocity, 0.1f, Mathf::Infinity, 0.0f), 1.0f);
  EXPECT_EQ(velocity, 1.0f);
}

TEST(MathfTest, SmoothDampAngleTakesTheShortWay) {
  float value = 350.0f;
  float velocity = 0.0f;
  for (int step = 0; step < 300; ++step) {
    value = Mathf::SmoothDampAngle(value, 10.0f, velocity, 0.2f, Mathf::Infinity, 0.02f);
    // The short way goes up through 360 and ends near 370, so a value falling below the start
    // means the wrong direction.
    ASSERT_GE(value, 349.9f) << "went the long way at step " << step;
  }
  // Compared as an angle because the value is a full turn above 10.
  EXPECT_NEAR(Mathf::DeltaAngle(value, 10.0f), 0.0f, 1e-3f);
}

TEST(MathfTest, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  // The tolerance grows with the values: 0.05 passes at 100000, while 0.0001 fails at 1.
  EXPECT_TRUE(Mathf::Approximately(100000.0f, 100000.05f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(MathfVectorTest, MoveTowardsAndClampMagnitude) {
  // The distance is 5, so a step of 2.5 goes half the way.
  EXPECT_EQ(VectorMath::MoveTowards(Vector3(0.0f), Vector3(3.0f, 4.0f, 0.0f), 2.5f), Vector3(1.5f, 2.0f, 0.0f));
  EXPECT_EQ(VectorMath::MoveTowards(Vector3(0.0f), Vector3(3.0f, 4.0f, 0.0f), 10.0f), Vector3(3.0f, 4.0f, 0.0f));
  // No distance and no step: the direction has zero length and must not lead to a division by
  // zero.
  EXPECT_EQ(VectorMath::MoveTowards(Vector2(1.0f), Vector2(1.0f), 0.0f), Vector2(1.0f));
  EXPECT_EQ(VectorMath::ClampMagnitude(Vector3(3.0f, 4.0f, 0.0f), 2.5f), Vector3(1.5f, 2.0f, 0.0f));
  EXPECT_EQ(VectorMath::ClampMagnitude(Vector2(0.3f, 0.4f), 2.5f), Vector2(0.3f, 0.4f));
  EXPECT_EQ(VectorMath::Lerp(Vector3(0.0f), Vector3(2.0f), 3.0f), Vector3(2.0f));
  EXPECT_EQ(VectorMath::Normalized(Vector3(0.0f)), Vector3(0.0f));
}

TEST(MathfVectorTest, AnglesAndProjections) {
  const Vector3 x(1.0f, 0.0f, 0.0f);
  const Vector3 y(0.0f, 1.0f, 0.0f);
  const Vector3 z(0.0f, 0.0f, 1.0f);
  EXPECT_NEAR(VectorMath::Angle(x, y), 90.0f, 1e-4f);
  EXPECT_NEAR(VectorMath::Angle(x, -x), 180.0f, 1e-4f);
  EXPECT_NEAR(VectorMath::Angle(x * 5.0f, x), 0.0f, 1e-2f);
  EXPECT_EQ(VectorMath::Angle(Vector3(0.0f), x), 0.0f);
  // The axis decides the sign: seen around z, going from x to y is positive and the reverse
  // negative.
  EXPECT_NEAR(VectorMath::SignedAngle(x, y, z), 90.0f, 1e-4f);
  EXPECT_NEAR(VectorMath::SignedAngle(y, x, z), -90.0f, 1e-4f);
  EXPECT_NEAR(VectorMath::SignedAngle(Vector2(1.0f, 0.0f), Vector2(0.0f, -1.0f)), -90.0f, 1e-4f);
  const Vector3 v(2.0f, 3.0f, -1.0f);
  // The normal need not have unit length. Here the dot product is 6 and the squared length 4, so
  // 1.5 * (0, 2, 0) is removed. A zero normal removes nothing.
  EXPECT_EQ(VectorMath::ProjectOnPlane(v, Vector3(0.0f, 2.0f, 0.0f)), Vector3(2.0f, 0.0f, -1.0f));
  EXPECT_EQ(VectorMath::ProjectOnPlane(v, Vector3(0.0f)), v);
  // The dot product 4 over the squared length 16 gives 0.25 * (0, 0, -4).
  EXPECT_EQ(VectorMath::Project(v, Vector3(0.0f, 0.0f, -4.0f)), Vector3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(VectorMath::Project(v, Vector3(0.0f)), Vector3(0.0f));
}

TEST(MathfVectorTest, SmoothDampConvergesWithoutOvershoot) {
  const Vector3 target(10.0f, -5.0f, 2.0f);
  Vector3 value(0.0f);
  Vector3 velocity(0.0f);
  float previousDistance = glm::length(target - value);
  for (int step = 0; step < 500; ++step) {
    const Vector3 next = VectorMath::SmoothDamp(value, target, velocity, 0.25f, 20.0f, 0.02f);
    // The limit applies to the length of the whole move, 0.4 per step, not to the axes separately.
    ASSERT_LE(glm::length(next - value), 20.0f * 0.02f * 1.001f) << "too fast at step " << step;
    const float distance = glm::length(target - next);
    ASSERT_LE(distance, previousDistance + 1e-5f) << "moved away at step " << step;
    previousDistance = distance;
    value = next;
  }
  EXPECT_LT(glm::length(target - value), 1e-3f);
  Vector2 velocity2(50.0f, 0.0f);  // fast enough to carry it past the target
  EXPECT_EQ(VectorMath::SmoothDamp(Vector2(0.99f, 0.0f), Vector2(1.0f, 0.0f), velocity2, 0.1f, Mathf::Infinity, 0.5f),
            Vector2(1.0f, 0.0f));
  // Landing on the target must also stop the motion, or the next step would carry on past it.
  EXPECT_EQ(velocity2, Vector2(0.0f));
}

}  // namespace
}  // namespace engine
