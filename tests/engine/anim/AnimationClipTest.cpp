#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Rotation.h"

namespace {

using engine::AnimationClip;
using engine::QuaternionKey;
using engine::Rotation;
using engine::Vector3;
using engine::Vector3Key;

TEST(AnimationClipTest, PositionsInterpolateLinearlyAndHoldTheEndKeys) {
  const std::vector<Vector3Key> keys = {
      {0.5f, Vector3(0.0f, 0.0f, 0.0f)}, {1.0f, Vector3(2.0f, 0.0f, -4.0f)}, {2.0f, Vector3(2.0f, 1.0f, -4.0f)}};
  struct Case {
    float time;
    Vector3 expected;
  };
  const Case cases[] = {
      {-1.0f, Vector3(0.0f)},                // before the first key
      {0.5f, Vector3(0.0f)},                 // on the first key
      {0.75f, Vector3(1.0f, 0.0f, -2.0f)},   // half-way through the first span
      {1.0f, Vector3(2.0f, 0.0f, -4.0f)},    // on a middle key
      {1.25f, Vector3(2.0f, 0.25f, -4.0f)},  // a quarter through the second span
      {2.0f, Vector3(2.0f, 1.0f, -4.0f)},    // on the last key
      {9.0f, Vector3(2.0f, 1.0f, -4.0f)},    // after the last key
  };
  for (const Case& c : cases) {
    const Vector3 sampled = AnimationClip::Sample(keys, c.time);
    EXPECT_NEAR(sampled.x, c.expected.x, 1e-5f) << "t=" << c.time;
    EXPECT_NEAR(sampled.y, c.expected.y, 1e-5f) << "t=" << c.time;
    EXPECT_NEAR(sampled.z, c.expected.z, 1e-5f) << "t=" << c.time;
  }
  EXPECT_EQ(AnimationClip::Sample(std::vector<Vector3Key>{{0.3f, Vector3(7.0f)}}, 0.0f), Vector3(7.0f));
}

TEST(AnimationClipTest, RotationsInterpolateSphericallyTheShorterWay) {
  const std::vector<QuaternionKey> quarter = {{0.0f, Rotation::Identity()},
                                              {1.0f, Rotation::AngleAxis(90.0f, Vector3(0, 1, 0))}};
  EXPECT_NEAR(Rotation::Angle(AnimationClip::Sample(quarter, 0.5f), Rotation::AngleAxis(45.0f, Vector3(0, 1, 0))), 0.0f,
              0.05f);
  EXPECT_NEAR(Rotation::Angle(AnimationClip::Sample(quarter, 0.25f), Rotation::AngleAxis(22.5f, Vector3(0, 1, 0))),
              0.0f, 0.05f);
  EXPECT_NEAR(Rotation::Angle(AnimationClip::Sample(quarter, 3.0f), quarter.back().value), 0.0f, 0.05f);

  // 170 degrees to -170 degrees about y is a 20-degree turn through 180, not 340 degrees back through 0
  // (the two quaternions lie in opposite hemispheres, so a naive interpolation takes the long way).
  const std::vector<QuaternionKey> acrossHalfTurn = {{0.0f, Rotation::AngleAxis(170.0f, Vector3(0, 1, 0))},
                                                     {1.0f, Rotation::AngleAxis(-170.0f, Vector3(0, 1, 0))}};
  EXPECT_NEAR(
      Rotation::Angle(AnimationClip::Sample(acrossHalfTurn, 0.5f), Rotation::AngleAxis(180.0f, Vector3(0, 1, 0))), 0.0f,
      0.05f);
}

TEST(AnimationClipTest, LastKeyTimeCoversTracksAndEvents) {
  AnimationClip clip;
  clip.tracks.push_back({"a", {{0.0f, Vector3(0.0f)}, {0.8f, Vector3(1.0f)}}, {}, {}});
  clip.tracks.push_back({"b", {}, {{1.5f, Rotation::Identity()}}, {}});
  EXPECT_FLOAT_EQ(clip.LastKeyTime(), 1.5f);
  clip.events.push_back({2.25f, "End", 0, 0.0f, ""});
  EXPECT_FLOAT_EQ(clip.LastKeyTime(), 2.25f);
}

}  // namespace
