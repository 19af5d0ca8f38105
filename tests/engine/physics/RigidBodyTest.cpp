#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_tests {
namespace {
using engine::ForceMode;
using engine::Quaternion;
using engine::RigidBody;
using engine::Vector3;

constexpr float STEP = engine::Time::FIXED_DELTA_TIME;

class PhysicsRigidBodyTest : public PhysicsFixture {};

TEST_F(PhysicsRigidBodyTest, EachPhysicsStepIsExactlyOneBulletStepOfTheStepLength) {
  RigidBody& body = Box("Falling", Vector3(0.0f, 100.0f, 0.0f));
  StepPhysics(1);
  const uint64_t ticks = World().InternalTickCount();
  StepPhysics(10);
  EXPECT_EQ(World().InternalTickCount(), ticks + 10);
  // Eleven steps of semi-implicit Euler under gravity, no more, no fewer.
  EXPECT_NEAR(body.Velocity().y, -9.81f * STEP * 11.0f, 1e-4f);
  EXPECT_NEAR(body.GetTransform().Position().y, 100.0f - 9.81f * STEP * STEP * (11.0f * 12.0f / 2.0f), 1e-3f);
  // Frames of several steps run them all.
  StepFrames(3, 0.1f);
  EXPECT_EQ(World().InternalTickCount(), ticks + 25);
}

TEST_F(PhysicsRigidBodyTest, BodiesComeToRestOnABoxAndOnAHeightField) {
  // A tilted plane y = 2 + 0.1 x over x in [0, 20], and a flat box top at y = 0.
  engine::SceneObject& terrain = Create("Terrain");
  terrain.GetTransform().SetPosition(Vector3(0.0f, 2.0f, -10.0f));
  auto& field = terrain.AddComponent<engine::HeightFieldCollider>();
  constexpr int RES = 21;
  std::vector<float> heights(RES * RES);
  for (int j = 0; j < RES; ++j)
    for (int i = 0; i < RES; ++i) heights[static_cast<size_t>(j) * RES + i] = static_cast<float>(i) / 20.0f;
  ASSERT_TRUE(field.SetHeights(RES, Vector3(20.0f, 2.0f, 20.0f), heights));
  Ground(0.0f, Vector3(10.0f, 1.0f, 10.0f)).GetTransform().SetPosition(Vector3(-20.0f, -0.5f, 0.0f));

  // Unit boxes: the flat one's centre rests 0.5 m above the top; on the slope of 0.1 the centre is 0.5 m along
  // the surface normal, 0.5 × √1.01 above the surface straight below it.
  RigidBody& onBox = Box("OnBox", Vector3(-20.0f, 3.0f, 0.0f));
  RigidBody& onField = Box("OnHeightField", Vector3(10.0f, 4.0f, 0.0f));
  StepPhysics(250);
  EXPECT_NEAR(onBox.GetTransform().Position().y, 0.5f, 0.01f);
  const Vector3 resting = onField.GetTransform().Position();
  EXPECT_NEAR(resting.y, 2.0f + 0.1f * resting.x + 0.5f * std::sqrt(1.01f), 0.01f);
  EXPECT_NEAR(resting.x, 10.0f, 0.5f);
  for (RigidBody* body : {&onBox, &onField}) EXPECT_LT(glm::length(body->Velocity()), 0.05f);
  EXPECT_NEAR(field.SampleHeight(10.0f, 10.0f), 1.0f, 1e-5f);
}

TEST_F(PhysicsRigidBodyTest, ForceModesGiveTheTextbookVelocityChange) {
  struct Case {
    ForceMode mode;
    float expectedDeltaV;  // for 10 N (or its analogue) on 2 kg over one step
  };
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * STEP},
      {ForceMode::Acceleration, 10.0f * STEP},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  std::vector<RigidBody*> bodies;
  for (size_t i = 0; i < std::size(cases); ++i) {
    RigidBody& body = Box("Body" + std::to_string(i), Vector3(5.0f * static_cast<float>(i), 10.0f, 0.0f), 2.0f);
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    bodies.push_back(&body);
  }
  StepPhysics(1);
  for (size_t i = 0; i < bodies.size(); ++i) {
    // Turned a quarter about y: a local force along +z pushes along world +x.
    bodies[i]->SetRotation(engine::Quaternion(glm::angleAxis(glm::radians(90.0f), Vector3(0.0f, 1.0f, 0.0f))));
    bodies[i]->AddRelativeForce(Vector3(0.0f, 0.0f, 10.0f), cases[i].mode);
  }
  StepPhysics(1);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(cases[i].mode));
    EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].expectedDeltaV, 1e-4f * std::max(1.0f, cases[i].expectedDeltaV));
    EXPECT_NEAR(bodies[i]->Velocity().y, 0.0f, 1e-5f);
    EXPECT_NEAR(bodies[i]->Velocity().z, 0.0f, 1e-5f);
  }

  // Torques the same way, about the principal axes of a unit cube of 2 kg (I = m / 6).
  const float inertia = 2.0f / 6.0f;
  EXPECT_NEAR(bodies[0]->InertiaTensor().x, inertia, 1e-4f);
  const Case torques[] = {
      {ForceMode::Force, 1.0f / inertia * STEP},
      {ForceMode::Acceleration, 1.0f * STEP},
      {ForceMode::Impulse, 1.0f / inertia},
      {ForceMode::VelocityChange, 1.0f},
  };
  for (size_t i = 0; i < bodies.size(); ++i) {
    bodies[i]->SetVelocity(Vector3(0.0f));
    bodies[i]->SetAngularVelocity(Vector3(0.0f));
    bodies[i]->AddTorque(Vector3(0.0f, 1.0f, 0.0f), torques[i].mode);
  }
  StepPhysics(1);
  for (size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(torques[i].mode));
    EXPECT_NEAR(bodies[i]->AngularVelocity().y, torques[i].expectedDeltaV, 2e-3f * torques[i].expectedDeltaV);
  }
}

TEST_F(PhysicsRigidBodyTest, AForceAtAnOffsetPointAlsoTurnsTheBody) {
  RigidBody& body = Box("Lever", Vector3(0.0f, 10.0f, 0.0f), 1.0f);
  body.SetUseGravity(false);
  body.SetAngularDrag(0.0f);
  body.AddForceAtPosition(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.5f, 10.0f, 0.0f), ForceMode::Impulse);
  StepPhysics(1);
  EXPECT_NEAR(body.Velocity().y, 1.0f, 1e-4f);
  // τ = r × J = 0.5 about +z; I = 1/6.
  EXPECT_NEAR(body.AngularVelocity().z, 3.0f, 1e-2f);
}

TEST_F(PhysicsRigidBodyTest, AnOffsetCentreOfMassIsWhereForcesDoNotTurnTheBody) {
  RigidBody& body = Box("Hammer", Vector3(0.0f, 10.0f, 0.0f), 1.0f, Vector3(2.0f, 0.5f, 0.5f));
  body.SetUseGravity(false);
  body.SetAngularDrag(0.0f);
  body.SetCenterOfMass(Vector3(0.8f, 0.0f, 0.0f));
  StepPhysics(1);
  EXPECT_NEAR(glm::length(body.WorldCenterOfMass() - Vector3(0.8f, 10.0f, 0.0f)), 0.0f, 1e-5f);
  // A push through the centre of mass only moves it; a push through the object's origin turns it as well.
  body.AddForce(Vector3(0.0f, 1.0f, 0.0f), ForceMode::Impulse);
  StepPhysics(1);
  EXPECT_NEAR(glm::length(body.AngularVelocity()), 0.0f, 1e-6f);
  EXPECT_NEAR(body.GetTransform().Position().y, 10.0f + 1.0f * STEP, 1e-5f);
  body.AddForceAtPosition(Vector3(0.0f, 1.0f, 0.0f), body.GetTransform().Position(), ForceMode::Impulse);
  StepPhysics(1);
  EXPECT_LT(body.AngularVelocity().z, -0.1f);
  // The object turns about the centre of mass, which stays on its straight path.
  StepPhysics(10);
  EXPECT_NEAR(body.WorldCenterOfMass().x, 0.8f, 1e-4f);
  EXPECT_GT(std::abs(body.GetTransform().Position().x - 0.0f), 1e-3f);
  body.ResetCenterOfMass();
  StepPhysics(1);
  EXPECT_NEAR(glm::length(body.CenterOfMass()), 0.0f, 1e-6f);
}

TEST_F(PhysicsRigidBodyTest, AKinematicBodyFreedKeepsTheVelocityItIsGiven) {
  // The ragdoll's switch: kinematic bodies released with the rider's earlier velocity.
  RigidBody& limb = Box("Limb", Vector3(0.0f, 10.0f, 0.0f));
  limb.SetIsKinematic(true);
  StepPhysics(5);
  EXPECT_EQ(limb.GetTransform().Position(), Vector3(0.0f, 10.0f, 0.0f));
  limb.SetIsKinematic(false);
  limb.SetVelocity(Vector3(12.0f, 3.0f, 0.0f));
  limb.SetAngularVelocity(Vector3(0.0f));
  StepPhysics(1);
  EXPECT_NEAR(limb.Velocity().x, 12.0f, 1e-4f);
  EXPECT_NEAR(limb.Velocity().y, 3.0f - 9.81f * STEP, 1e-4f);
  EXPECT_NEAR(limb.GetTransform().Position().x, 12.0f * STEP, 1e-4f);
  // And back: a kinematic body ignores forces.
  limb.SetIsKinematic(true);
  limb.AddForce(Vector3(0.0f, 1000.0f, 0.0f), ForceMode::VelocityChange);
  const Vector3 held = limb.GetTransform().Position();
  StepPhysics(3);
  EXPECT_EQ(limb.GetTransform().Position(), held);
}

TEST_F(PhysicsRigidBodyTest, FrozenAxesHoldUnderOffPlaneForcesAndCollisions) {
  // A tilted ramp turns any contact into off-plane pushes.
  engine::SceneObject& ramp = Ground(0.0f);
  ramp.GetTransform().SetRotation(Quaternion(glm::angleAxis(glm::radians(15.0f), glm::normalize(Vector3(1, 0, 1)))));
  RigidBody& body = Box("Bicycle", Vector3(0.0f, 3.0f, 50.0f), 20.0f, Vector3(2.0f, 1.0f, 0.5f));
  body.GetTransform().SetPosition(Vector3(0.0f, 3.0f, 0.0f));
  body.SetConstraints(engine::FREEZE_POSITION_Z | engine::FREEZE_ROTATION_X | engine::FREEZE_ROTATION_Y);
  const float startZ = body.GetTransform().Position().z;
  for (int step = 0; step < 150; ++step) {
    body.AddForce(Vector3(150.0f, 0.0f, 300.0f));
    body.AddTorque(Vector3(80.0f, -60.0f, 5.0f));
    body.AddForceAtPosition(Vector3(0.0f, 0.0f, 100.0f), body.WorldCenterOfMass() + Vector3(1.0f, 0.3f, 0.0f),
                            ForceMode::Force);
    StepPhysics(1);
    const Vector3 position = body.GetTransform().Position();
    const Quaternion rotation = body.GetTransform().Rotation();
    ASSERT_EQ(position.z, startZ) << "step " << step;
    ASSERT_EQ(rotation.x, 0.0f) << "step " << step;
    ASSERT_EQ(rotation.y, 0.0f) << "step " << step;
    ASSERT_EQ(body.Velocity().z, 0.0f);
  }
  // It did move in the plane: the constraints are not a full freeze.
  EXPECT_GT(std::abs(body.GetTransform().Position().x), 0.1f);

  // Freed, it tumbles in three dimensions.
  body.SetConstraints(engine::RIGIDBODY_CONSTRAINTS_NONE);
  body.AddForce(Vector3(0.0f, 0.0f, 2000.0f));
  StepPhysics(5);
  EXPECT_GT(body.GetTransform().Position().z, startZ + 0.01f);
}

TEST_F(PhysicsRigidBodyTest, DragScalesVelocityPerStepAndGravityCanBeSwitchedOff) {
  RigidBody& body = Box("Dragged", Vector3(0.0f, 10.0f, 0.0f));
  body.SetUseGravity(false);
  body.SetDrag(5.0f);
  body.SetVelocity(Vector3(10.0f, 0.0f, 0.0f));
  StepPhysics(3);
  EXPECT_NEAR(body.Velocity().x, 10.0f * std::pow(1.0f - 5.0f * STEP, 3.0f), 1e-3f);
  EXPECT_EQ(body.Velocity().y, 0.0f);
  body.SetUseGravity(true);
  StepPhysics(1);
  EXPECT_LT(body.Velocity().y, 0.0f);
}

TEST_F(PhysicsRigidBodyTest, MovingAKinematicBodysObjectMovesItInTheWorld) {
  RigidBody& pusher = Box("Pusher", Vector3(0.0f, 0.5f, 0.0f));
  pusher.SetIsKinematic(true);
  StepPhysics(1);
  pusher.GetTransform().SetPosition(Vector3(5.0f, 0.5f, 0.0f));
  StepPhysics(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(Vector3(5.0f, 10.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
  EXPECT_EQ(hit.rigidbody, &pusher);
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
  // A kinematic body stays where it is put: gravity does not move it.
  EXPECT_EQ(pusher.GetTransform().Position(), Vector3(5.0f, 0.5f, 0.0f));

  // MovePosition sweeps it there within a step, with the velocity of the move.
  pusher.MovePosition(Vector3(6.0f, 0.5f, 0.0f));
  StepPhysics(1);
  EXPECT_NEAR(pusher.Velocity().x, 1.0f / STEP, 1e-2f);
  EXPECT_NEAR(pusher.GetTransform().Position().x, 6.0f, 1e-5f);
}

TEST_F(PhysicsRigidBodyTest, ChildCollidersMakeOneCompoundBody) {
  engine::SceneObject& root = Create("Dumbbell");
  root.GetTransform().SetPosition(Vector3(0.0f, 10.0f, 0.0f));
  auto& body = root.AddComponent<RigidBody>();
  body.SetMass(2.0f);
  for (float x : {-1.0f, 1.0f}) {
    engine::SceneObject& end = Create(x < 0.0f ? "Left" : "Right", &root);
    end.GetTransform().SetLocalPosition(Vector3(x, 0.0f, 0.0f));
    end.AddComponent<engine::SphereCollider>().SetRadius(0.25f);
  }
  StepPhysics(1);
  EXPECT_EQ(body.AttachedColliders().size(), 2u);
  EXPECT_NEAR(body.CenterOfMass().x, 0.0f, 1e-6f);
  // Two point-like masses of 1 kg at ±1 m: about 2 kg·m² about y and z.
  EXPECT_NEAR(body.InertiaTensor().y, 2.0f + 2.0f * 0.4f * 0.0625f, 1e-3f);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(Vector3(1.0f, 20.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
  EXPECT_EQ(hit.collider->GetSceneObject().Name(), "Right");
  Vector3 low;
  Vector3 high;
  hit.collider->GetWorldBounds(low, high);
  EXPECT_NEAR(glm::length(0.5f * (low + high) - Vector3(1.0f, 10.0f, 0.0f)), 0.0f, 0.05f);
  EXPECT_NEAR(high.x - low.x, 0.5f, 0.01f);
  EXPECT_EQ(hit.rigidbody, &body);
  // The parts move with the body.
  StepPhysics(30);
  EXPECT_LT(root.GetTransform().Position().y, 9.0f);
  EXPECT_NEAR(root.GetTransform().Find("Right")->Position().y, root.GetTransform().Position().y, 1e-4f);
}

TEST_F(PhysicsRigidBodyTest, PartsFollowWhenMovedRescaledOrHandedToAnotherBody) {
  engine::SceneObject& root = Create("Root");
  root.GetTransform().SetPosition(Vector3(0.0f, 10.0f, 0.0f));
  auto& body = root.AddComponent<RigidBody>();
  body.SetUseGravity(false);
  engine::SceneObject& part = Create("Part", &root);
  part.GetTransform().SetLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
  auto& sphere = part.AddComponent<engine::SphereCollider>();
  sphere.SetRadius(0.25f);
  root.AddComponent<engine::BoxCollider>().SetSize(Vector3(0.2f));
  StepPhysics(1);
  auto topAt = [](float x) {
    engine::RaycastHit hit;
    return engine::Physics::Raycast(Vector3(x, 20.0f, 0.0f), Vector3(0, -1, 0), hit) ? hit.point.y : -1.0f;
  };
  EXPECT_NEAR(topAt(1.0f), 10.25f, 1e-3f);
  part.GetTransform().SetLocalPosition(Vector3(2.0f, 0.0f, 0.0f));
  StepPhysics(1);
  EXPECT_EQ(topAt(1.0f), -1.0f);
  EXPECT_NEAR(topAt(2.0f), 10.25f, 1e-3f);
  part.GetTransform().SetLocalScale(Vector3(2.0f));
  StepPhysics(1);
  EXPECT_NEAR(topAt(2.0f), 10.5f, 1e-3f);

  engine::SceneObject& other = Create("Other");
  other.GetTransform().SetPosition(Vector3(5.0f, 10.0f, 0.0f));
  auto& otherBody = other.AddComponent<RigidBody>();
  otherBody.SetUseGravity(false);
  StepPhysics(1);
  part.GetTransform().SetParent(&other.GetTransform());
  StepPhysics(1);
  EXPECT_EQ(sphere.AttachedRigidBody(), &otherBody);
  EXPECT_EQ(body.AttachedColliders().size(), 1u);
  EXPECT_NEAR(topAt(2.0f), 10.5f, 1e-3f);
  // Pushed, the new body carries it.
  otherBody.SetVelocity(Vector3(0.0f, 0.0f, 10.0f));
  StepPhysics(10);
  EXPECT_EQ(topAt(2.0f), -1.0f);
}

}  // namespace
}  // namespace physics_tests
