#include <gtest/gtest.h>

#include "engine/anim/AnimationClipAsset.h"
#include "engine/core/Rotation.h"
#include "engine/core/Time.h"
#include "game/bicycle/SO_BicycleConfiguration.h"
#include "game/rider/DetachableCharacterPart.h"
#include "tests/game/rider/RiderFixture.h"

namespace rider_test {
namespace {

using engine::Vector3;
using game::Enums;

class RiderRideTest : public RiderFixture {
 protected:
  // High above the ground, so that nothing touches down while the test watches.
  void Aloft(float speed) {
    bike->GetTransform().SetPositionAndRotation(Vector3(bike->GetTransform().Position().x, 200.0f, 50.0f),
                                                engine::Rotation::Identity());
    body->SetVelocity(Vector3(speed, 0.0f, 0.0f));
    body->SetAngularVelocity(Vector3(0.0f));
  }
  float HalfLever() const { return riderComponent->pullLeverClip->Length() / 2.0f; }
  bool LeftHandSolverEnabled() const {
    for (const engine::Ref<engine::LimbSolver>& solver : riderComponent->LimbSolvers())
      if (solver->GetSceneObject().Name() == game::BicycleRider::LEVER_HAND) return solver->Enabled();
    ADD_FAILURE() << "no limb solver on " << game::BicycleRider::LEVER_HAND;
    return false;
  }
};

TEST_F(RiderRideTest, TheLeverPullSwitchesToThePropellerHalfWayThroughAndThenRegripsTheHandlebar) {
  Frames(10);
  Aloft(15.0f);
  const float start = engine::Time::GameTime();
  bike->TogglePropulsionMode(false);
  EXPECT_TRUE(riderComponent->LeverPullRunning());
  EXPECT_TRUE(riderComponent->GetAnimator()->Enabled());
  EXPECT_FALSE(LeftHandSolverEnabled());
  ASSERT_TRUE(RunUntil([&] { return bike->PropulsionMode() == Enums::PropulsionMode::Propeller; }, 2.0f));
  EXPECT_NEAR(engine::Time::GameTime() - start, HalfLever(), FRAME);
  EXPECT_TRUE(riderComponent->LeverPullRunning());
  EXPECT_FALSE(LeftHandSolverEnabled());
  ASSERT_TRUE(RunUntil([&] { return !riderComponent->LeverPullRunning(); }, 2.0f));
  EXPECT_NEAR(engine::Time::GameTime() - start, 2.0f * HalfLever(), FRAME);
  EXPECT_TRUE(LeftHandSolverEnabled());
  EXPECT_FALSE(riderComponent->GetAnimator()->Enabled());
  EXPECT_TRUE(riderComponent->HoldingHandles());
  EXPECT_EQ(riderComponent->Lean(), 0.0f);
}

// A crash during the first half of the lever pull stops it where it is: the propeller never comes on, and
// the hands the crash let go of are not gripped again.
TEST_F(RiderRideTest, ACrashDuringTheLeverPullStopsIt) {
  Frames(10);
  Aloft(15.0f);
  bike->TogglePropulsionMode(false);
  Frames(5);
  ASSERT_LT(5 * FRAME, HalfLever());
  bike->EndAttemptByCrashing();
  riderComponent->SetHandleHolding(false);
  EXPECT_FALSE(riderComponent->LeverPullRunning());
  for (int frame = 0; frame * FRAME < 3.0f * HalfLever(); ++frame) {
    Frames(1);
    ASSERT_EQ(bike->PropulsionMode(), Enums::PropulsionMode::BikeWheel) << "frame " << frame;
  }
  EXPECT_FALSE(riderComponent->HoldingHandles());
  EXPECT_FALSE(LeftHandSolverEnabled());
  EXPECT_TRUE(riderComponent->RagdollEnabled());
}

// Thirty consecutive physics steps at top speed blow the hat off without any crash; a single step below top
// speed starts the count again.
TEST_F(RiderRideTest, TheHatBlowsOffAfterThirtyStepsAtTopSpeed) {
  Frames(10);
  game::DetachableCharacterPart* hat = riderComponent->DetachableParts().front().Get();
  engine::SceneObject* head = hat->GetSceneObject().Parent();
  auto stepAt = [&](bool top) {
    // Fast enough that the drag matches the thrust; at rest in the air nothing holds it back.
    Aloft(top ? 60.0f : 1.0f);
    Steps(1);
    return riderComponent->IsMaxSpeed();
  };
  for (int step = 0; step < 29; ++step) ASSERT_TRUE(stepAt(true));
  ASSERT_FALSE(stepAt(false));
  EXPECT_EQ(riderComponent->HatFlyingOffFrames(), 0);
  for (int step = 0; step < 29; ++step) ASSERT_TRUE(stepAt(true));
  EXPECT_TRUE(riderComponent->DetachablePartsConnected());
  EXPECT_EQ(hat->GetSceneObject().Parent(), head);
  ASSERT_TRUE(stepAt(true));
  EXPECT_FALSE(riderComponent->DetachablePartsConnected());
  EXPECT_FALSE(bike->Crashed());
  EXPECT_EQ(hat->GetSceneObject().Parent(), riderComponent->getUpContainer.Get());
  EXPECT_FALSE(hat->RigidBody()->IsKinematic());
  EXPECT_TRUE(riderComponent->hair->ActiveSelf());
  // It is thrown up and away from the head.
  const float heightBefore = hat->GetTransform().Position().y;
  const Vector3 bikeBefore = bike->GetTransform().Position();
  Steps(5);
  EXPECT_GT(hat->GetTransform().Position().y - heightBefore, bike->GetTransform().Position().y - bikeBefore.y);
}

TEST_F(RiderRideTest, TopSpeedIsWhereTheNetDrivingForceOfTheCurrentPropulsionNearlyVanishes) {
  Frames(10);
  const game::SO_BicycleConfiguration& config = *bike->Configuration;
  struct Case {
    Enums::PropulsionMode mode;
    float thrust;
    float limit;
  };
  for (const Case& c : {Case{Enums::PropulsionMode::BikeWheel, config.GetWheelThrust(), 0.7f},
                        Case{Enums::PropulsionMode::Propeller, config.GetPropellerThrust(), 2.1f}}) {
    bike->SetPropulsionMode(c.mode);
    // Find the speed where the drag leaves just under and just over the limit of net force.
    float below = 0.0f;
    float above = 0.0f;
    for (float speed = 1.0f; speed < 200.0f && (below == 0.0f || above == 0.0f); speed += 0.25f) {
      Aloft(speed);
      Steps(1);
      const float net = c.thrust + physics->Drag().x;
      if (net >= c.limit) {
        EXPECT_FALSE(riderComponent->IsMaxSpeed()) << speed;
        below = speed;
      } else {
        EXPECT_TRUE(riderComponent->IsMaxSpeed()) << speed;
        above = speed;
      }
    }
    EXPECT_GT(below, 0.0f);
    EXPECT_GT(above, below);
  }
}

// The lean is a damped spring towards the tilt, or back to upright while the standing boost is on; each unit
// of lean pitches the hip by 15 degrees.
TEST_F(RiderRideTest, TheLeanFollowsTheTiltUnlessTheStandingBoostIsOn) {
  Frames(10);
  struct Case {
    float tilt;
    bool standingBoost;
    float lean;
  };
  const Case cases[] = {{-1.0f, false, -1.0f}, {0.0f, false, 0.0f}, {1.0f, false, 1.0f}, {-1.0f, true, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tilt " << c.tilt << (c.standingBoost ? " standing" : ""));
    if (!c.standingBoost) Aloft(15.0f);
    for (int step = 0; step < 150; ++step) {
      controls->SetTiltLeftPressed(c.tilt < 0.0f);
      controls->SetTiltRightPressed(c.tilt > 0.0f);
      // Pedalling slowly with the rear wheel down and leaning back is the standing boost.
      controls->SetGoForwardPressed(c.standingBoost);
      if (c.standingBoost) {
        body->SetVelocity(Vector3(3.0f, body->Velocity().y, 0.0f));
      } else {
        Aloft(15.0f);
      }
      Frames(1);
    }
    ASSERT_EQ(bike->StandingBoost(), c.standingBoost);
    EXPECT_NEAR(riderComponent->Lean(), c.lean, 0.01f);
    EXPECT_NEAR(riderComponent->StandingFactor(), c.standingBoost ? 1.0f : 0.0f, 0.01f);
    // The hip's pitch about its parent's x axis: 90 degrees back, plus the lean, less the halt's bend.
    const engine::Transform& hip = riderComponent->hipBone->GetTransform();
    const float expected = -90.0f - 25.0f * riderComponent->StationaryFactor() + 15.0f * riderComponent->Lean();
    const engine::Quaternion wanted = engine::Rotation::Euler(expected, 0.0f, 0.0f);
    EXPECT_GT(std::abs(glm::dot(hip.LocalRotation(), wanted)), 1.0f - 1e-5f);
    bike->ResetBicycle();
    Frames(10);
  }
}

// On flat ground, where the forward speed is exactly the speed it is given.
class StandingTest : public RiderFixture {
 protected:
  bool WithWorld() const override { return false; }
};

TEST_F(StandingTest, TheRiderStandsOnlyBelowHalfAMetreASecondWithoutPedalling) {
  Frames(10);
  struct Case {
    float speed;
    bool go;
    bool standing;
  };
  for (const Case& c : {Case{0.49f, false, true}, Case{0.5f, false, false}, Case{0.2f, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.speed << (c.go ? " pedalling" : ""));
    controls->SetGoForwardPressed(c.go);
    Frames(1);
    bike->GetTransform().SetRotation(engine::Rotation::Identity());
    body->SetVelocity(Vector3(c.speed, 0.0f, 0.0f));
    Steps(1);
    ASSERT_EQ(physics->ForwardSpeed(), c.speed);
    EXPECT_EQ(riderComponent->IsStanding(), c.standing);
  }
}

}  // namespace
}  // namespace rider_test
