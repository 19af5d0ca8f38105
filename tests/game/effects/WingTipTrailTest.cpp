// The wing-tip trails: their opacity follows the forward speed over the riding range, then, once the propeller
// drives, blends over 2 s to the flying range; fog hides them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/TrailRenderer.h"
#include "game/effects/WingTipTrail.h"
#include "game/world/FogController.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace {

using engine::Vector3;

TEST(WingTipTrailSpeedTest, ASpeedCountsForItsShareOfTheRangeClampedAndNothingForAnEmptyRange) {
  struct Case {
    float speed, min, max, fraction;
  };
  const Case cases[] = {{5, 8, 16, 0},  {8, 8, 16, 0},  {12, 8, 16, 0.5f}, {16, 8, 16, 1},
                        {40, 8, 16, 1}, {-3, 8, 16, 0}, {10, 10, 10, 0},   {50, 10, 10, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(game::WingTipTrail::SpeedFraction(c.speed, c.min, c.max), c.fraction)
        << c.speed << " in " << c.min << ".." << c.max;
}

class WingTipTrailTest : public bicycle_test::FlightFixture {
 protected:
  bool WithWorld() const override { return false; }

  void SetUp() override {
    FlightFixture::SetUp();
    if (HasFatalFailure()) return;
    trails = ActiveScene().FindObjectsOfType<game::WingTipTrail>();
    ASSERT_EQ(trails.size(), 2u) << "one on each wing tip";
    for (game::WingTipTrail* trail : trails) {
      trail->minGroundSpeed = 4.0f;
      trail->maxGroundSpeed = 12.0f;
      trail->minAirSpeed = 10.0f;
      trail->maxAirSpeed = 30.0f;
    }
    renderer = trails.front()->GetSceneObject().GetComponent<engine::TrailRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The flight's fog stays clear on this flat ground (no terrain: the altitude reads 0).
    ASSERT_NE(game::FogController::Instance(), nullptr);
    ASSERT_EQ(game::FogController::Instance()->FogFactor(), 0.0f);
  }
  // One physics step's frame at exactly that forward speed.
  void RideAt(float speed) {
    body->SetVelocity(Vector3(speed, 0.0f, 0.0f));
    Steps(1);
    ASSERT_NEAR(physics->ForwardSpeed(), speed, 0.05f);
  }
  // The opacity as a share of the trail's authored one.
  float Shown() const { return trails.front()->Transparency() / trails.front()->InitialAlpha(); }

  std::vector<game::WingTipTrail*> trails;
  engine::TrailRenderer* renderer = nullptr;
};

TEST_F(WingTipTrailTest, TheOpacityFollowsTheRidingRangeThenBlendsToTheFlyingOneAndFogHidesIt) {
  EXPECT_GT(trails.front()->InitialAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(renderer->startColor.a, trails.front()->Transparency());
  struct Case {
    float speed;
    float shown;
  };
  for (const Case& c : {Case{0, 0}, Case{4, 0}, Case{8, 0.5f}, Case{12, 1}, Case{20, 1}}) {
    SCOPED_TRACE(testing::Message() << "riding at " << c.speed);
    RideAt(c.speed);
    EXPECT_NEAR(Shown(), c.shown, 0.01f);
    EXPECT_NEAR(renderer->startColor.a, trails.front()->InitialAlpha() * c.shown, 0.01f);
  }

  // Under the propeller the flying range takes over over 2 s: at 20 m/s it shows 1 riding, 0.5 flying.
  bike->SetPropulsionMode(game::Enums::PropulsionMode::Propeller);
  for (int step = 0; step < 50; ++step) RideAt(20.0f);
  EXPECT_NEAR(trails.front()->AirFactor(), 0.5f, 0.011f);
  EXPECT_NEAR(Shown(), 0.75f, 0.01f);
  for (int step = 0; step < 60; ++step) RideAt(20.0f);
  EXPECT_FLOAT_EQ(trails.front()->AirFactor(), 1.0f);
  EXPECT_NEAR(Shown(), 0.5f, 0.01f);
  for (game::WingTipTrail* trail : trails) EXPECT_FLOAT_EQ(trail->Transparency(), trails.front()->Transparency());

  // In thick fog nothing shows, whatever the speed; in some, (1 − factor)² of it.
  game::FogController& fog = *game::FogController::Instance();
  fog.minFogHeight = -20.0f;
  fog.maxFogHeight = -10.0f;
  RideAt(30.0f);
  EXPECT_EQ(fog.FogFactor(), 1.0f);
  EXPECT_EQ(trails.front()->Transparency(), 0.0f);
  fog.maxFogHeight = 20.0f;
  RideAt(30.0f);
  EXPECT_NEAR(fog.FogFactor(), 0.5f, 1e-4f);
  EXPECT_NEAR(Shown(), 0.25f, 0.01f);
}

}  // namespace
