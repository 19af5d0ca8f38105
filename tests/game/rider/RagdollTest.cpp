#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Rotation.h"
#include "game/bicycle/BicycleParts.h"
#include "game/rider/BoneTrasformMemory.h"
#include "game/rider/DetachableCharacterPart.h"
#include "tests/game/rider/RiderFixture.h"

namespace rider_test {
namespace {

using engine::Vector3;
using RagdollTest = RiderFixture;

TEST_F(RagdollTest, TheRagdollFlyOnWithTheVelocityFromBeforeTheImpactAndNoSpin) {
  Frames(10);
  // The impact already stopped the bicycle; its history still holds the speed from before.
  bike->velocityHistory = {Vector3(14.0f, -3.0f, 0.0f), Vector3(9.0f, -1.0f, 0.0f), Vector3(0.5f, 0.0f, 0.0f)};
  body->SetVelocity(Vector3(0.5f, 0.0f, 0.0f));
  for (const engine::Ref<engine::RigidBody>& bone : riderComponent->RagdollBodies())
    bone->SetAngularVelocity(Vector3(0.0f, 0.0f, 3.0f));
  bike->Crash();

  ASSERT_TRUE(riderComponent->RagdollEnabled());
  ASSERT_EQ(riderComponent->RagdollBodies().size(), 11u);
  for (const engine::Ref<engine::RigidBody>& bone : riderComponent->RagdollBodies()) {
    SCOPED_TRACE(bone->GetSceneObject().Name());
    EXPECT_FALSE(bone->IsKinematic());
    EXPECT_EQ(bone->Velocity(), Vector3(14.0f, -3.0f, 0.0f));
    EXPECT_EQ(bone->AngularVelocity(), Vector3(0.0f));
  }
  for (const engine::Ref<engine::Collider>& collider : riderComponent->RagdollColliders())
    EXPECT_TRUE(collider->Enabled()) << collider->GetSceneObject().Name();
  for (const engine::Ref<engine::LimbSolver>& solver : riderComponent->LimbSolvers())
    EXPECT_FALSE(solver->Enabled()) << solver->GetSceneObject().Name();
  // The velocity survives into the simulation: after one step the body is still that fast.
  Steps(1);
  EXPECT_NEAR(LowerBody().GetSceneObject().GetComponent<engine::RigidBody>()->Velocity().x, 14.0f, 1.0f);
}

// The shipped ragdoll on the real terrain falls, comes to rest within a few seconds and gets up: 50
// consecutive steps within 0.1 m of one reference point, with the clip that suits how it lies.
TEST_F(RagdollTest, ACrashedRiderSettlesOnTheTerrainAndGetsUp) {
  for (const float speed : {6.0f, 14.0f, 22.0f}) {
    SCOPED_TRACE(speed);
    getUps = 0;
    CrashAt(speed);
    ASSERT_TRUE(riderComponent->RagdollEnabled());
    const std::vector<Vector3> trail = StepsUntilGetUp();
    ASSERT_EQ(getUps, 1) << "no get-up within " << MAX_SETTLE_STEPS << " steps";
    ASSERT_GT(trail.size(), 51u);
    const size_t n = trail.size();
    const Vector3& reference = trail[n - 51];
    for (size_t i = n - 50; i < n; ++i) EXPECT_LT(glm::length(trail[i] - reference), 0.1f) << i;

    EXPECT_FALSE(riderComponent->RagdollEnabled());
    EXPECT_EQ(riderComponent->GetSceneObject().Parent(), riderComponent->getUpContainer.Get());
    EXPECT_TRUE(RiderState() == game::BicycleRider::STATE_GET_UP_FRONT ||
                RiderState() == game::BicycleRider::STATE_GET_UP_BACK)
        << RiderState();
    EXPECT_TRUE(riderComponent->GetAnimator()->Enabled());
    for (const engine::Ref<engine::RigidBody>& bone : riderComponent->RagdollBodies())
      EXPECT_TRUE(bone->IsKinematic()) << bone->GetSceneObject().Name();
    for (const engine::Ref<engine::Collider>& collider : riderComponent->RagdollColliders())
      EXPECT_FALSE(collider->Enabled()) << collider->GetSceneObject().Name();
    // It stands on the ground where the body lay, and stays put while the clip plays.
    const Vector3 feet = riderComponent->GetTransform().Position();
    const float ground = game::TerrainManager::Instance()->GetHeightAtPosition(feet.x, feet.z);
    EXPECT_NEAR(feet.y, ground, 0.05f);
    Frames(60);
    EXPECT_EQ(getUps, 1);
    EXPECT_EQ(riderComponent->GetTransform().Position(), feet);
    bike->ResetBicycle();
  }
}

// How the lower body lies decides the clip: its forward axis below the horizon is face down. The rider
// turns towards the head when face down and towards the feet otherwise.
TEST_F(RagdollTest, TheGetUpClipAndHeadingFollowHowTheBodyLies) {
  struct Case {
    const char* name;
    Vector3 forward;  // of the lower body
    Vector3 up;
    const char* state;
    Vector3 heading;  // the rider's forward after it turned
  };
  const Case cases[] = {
      {"face down", Vector3(0, -1, 0), Vector3(1, 0, 0), game::BicycleRider::STATE_GET_UP_FRONT, Vector3(1, 0, 0)},
      {"face up", Vector3(0, 1, 0), Vector3(0, 0, 1), game::BicycleRider::STATE_GET_UP_BACK, Vector3(0, 0, -1)},
      {"on its side", Vector3(0, 0, 1), Vector3(-1, 0, 0), game::BicycleRider::STATE_GET_UP_BACK, Vector3(1, 0, 0)},
      {"slightly face down", Vector3(0, -0.05f, 1), Vector3(0, 1, 0.05f), game::BicycleRider::STATE_GET_UP_FRONT,
       Vector3(0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    getUps = 0;
    Frames(5);
    bike->Crash();
    LowerBody().SetRotation(engine::Rotation::LookRotation(c.forward, c.up));
    riderComponent->GetUp();
    EXPECT_EQ(getUps, 1);
    EXPECT_EQ(RiderState(), c.state);
    EXPECT_NEAR(glm::dot(riderComponent->GetTransform().Forward(), glm::normalize(c.heading)), 1.0f, 1e-4f);
    bike->ResetBicycle();
  }
}

TEST_F(RagdollTest, MovingATenthOfAMetreOrMoreRestartsTheSettlingCount) {
  struct Case {
    float jump;
    int countAfter;  // the settled count one step after the jump, from 20
  };
  for (const Case& c : {Case{0.08f, 21}, Case{0.12f, 0}}) {
    SCOPED_TRACE(c.jump);
    CrashAt(8.0f);
    // The reference is where the lower body was at the step that restarted the count.
    Vector3 reference(0.0f);
    for (int step = 0; step < MAX_SETTLE_STEPS && riderComponent->SleepyRagdollFrames() < 20; ++step) {
      const Vector3 before = LowerBody().Position();
      Steps(1);
      if (riderComponent->SleepyRagdollFrames() == 0) reference = before;
    }
    ASSERT_EQ(riderComponent->SleepyRagdollFrames(), 20);
    // Held still, so only the jump away from the reference counts.
    for (const engine::Ref<engine::RigidBody>& bone : riderComponent->RagdollBodies()) bone->SetIsKinematic(true);
    LowerBody().SetPosition(reference + Vector3(0.0f, 0.0f, c.jump));
    Steps(1);
    EXPECT_EQ(riderComponent->SleepyRagdollFrames(), c.countAfter);
    Steps(1);
    EXPECT_EQ(riderComponent->SleepyRagdollFrames(), c.countAfter + 1);
    bike->ResetBicycle();
  }
}

// After any crash and get-up, the reset puts every bone back at its remembered pose, the hat on the head, the
// hair away and the default face on, the rider on the saddle.
TEST_F(RagdollTest, AResetRestoresTheRiderOnTheSaddle) {
  CrashAt(16.0f);
  StepsUntilGetUp();
  ASSERT_EQ(getUps, 1);
  Frames(20);
  game::DetachableCharacterPart* hat = riderComponent->DetachableParts().front().Get();
  ASSERT_TRUE(hat->hat);
  EXPECT_NE(hat->GetSceneObject().Parent(), hat->InitialParent());
  EXPECT_TRUE(riderComponent->hair->ActiveSelf());
  EXPECT_TRUE(riderComponent->loseFace->ActiveSelf());

  // Checked as the reset leaves it, before the limb solvers bend the limbs onto the pedals again.
  bike->ResetBicycle();
  EXPECT_FALSE(riderComponent->RagdollEnabled());
  EXPECT_TRUE(riderComponent->HoldingHandles());
  EXPECT_TRUE(riderComponent->DetachablePartsConnected());
  EXPECT_EQ(riderComponent->GetSceneObject().Parent(), parts->modelWrapper.Get());
  for (const engine::Ref<engine::RigidBody>& bone : riderComponent->RagdollBodies()) {
    SCOPED_TRACE(bone->GetSceneObject().Name());
    const auto* memory = bone->GetSceneObject().GetComponent<game::BoneTrasformMemory>();
    ASSERT_NE(memory, nullptr);
    EXPECT_LT(glm::length(bone->GetTransform().LocalPosition() - memory->Position()), 1e-5f);
    EXPECT_GT(std::abs(glm::dot(bone->GetTransform().LocalRotation(), memory->Rotation())), 1.0f - 1e-5f);
    EXPECT_TRUE(bone->IsKinematic());
  }
  EXPECT_EQ(hat->GetSceneObject().Parent(), hat->InitialParent());
  EXPECT_LT(glm::length(hat->GetTransform().LocalPosition() - hat->StartingPosition()), 1e-5f);
  EXPECT_TRUE(hat->RigidBody()->IsKinematic());
  EXPECT_FALSE(riderComponent->hair->ActiveSelf());
  EXPECT_TRUE(riderComponent->defaultFace->ActiveSelf());
  for (engine::SceneObject* face :
       {riderComponent->winFace.Get(), riderComponent->loseFace.Get(), riderComponent->deadFace.Get()})
    EXPECT_FALSE(face->ActiveSelf()) << face->Name();
  EXPECT_FALSE(riderComponent->GetAnimator()->Enabled());
  for (const engine::Ref<engine::LimbSolver>& solver : riderComponent->LimbSolvers())
    EXPECT_TRUE(solver->Enabled()) << solver->GetSceneObject().Name();
}

}  // namespace
}  // namespace rider_test
