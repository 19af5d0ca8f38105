#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_tests {
namespace {
using engine::Quaternion;
using engine::RigidBody;
using engine::Vector3;

class PhysicsJointTest : public PhysicsFixture {};

// Degrees between a body's axis and where it pointed at the start.
float AxisTurn(const Quaternion& rotation, const Vector3& axis) {
  return glm::degrees(std::acos(std::clamp(glm::dot(rotation * axis, axis), -1.0f, 1.0f)));
}

TEST_F(PhysicsJointTest, AHingeTurnsOnlyAboutItsAxisAndWithinItsLimits) {
  // A door hanging from the world by a hinge along y at its left edge, pushed round hard.
  RigidBody& door = Box("Door", Vector3(0.5f, 2.0f, 0.0f), 5.0f, Vector3(1.0f, 2.0f, 0.1f));
  auto& hinge = door.GetSceneObject().AddComponent<engine::HingeJoint>();
  hinge.anchor = Vector3(-0.5f, 0.0f, 0.0f);
  hinge.axis = Vector3(0.0f, 1.0f, 0.0f);
  hinge.secondaryAxis = Vector3(1.0f, 0.0f, 0.0f);
  hinge.SetUseLimits(true);
  hinge.SetLimits({-30.0f, 45.0f});
  float lowest = 0.0f;
  float highest = 0.0f;
  float heldHigh = 0.0f;
  for (int step = 0; step < 150; ++step) {
    // First one way, then the other.
    door.AddTorque(Vector3(0.0f, step < 75 ? 25.0f : -25.0f, 0.0f));
    StepPhysics(1);
    lowest = std::min(lowest, hinge.Angle());
    highest = std::max(highest, hinge.Angle());
    if (step == 74) heldHigh = hinge.Angle();
    // Gravity does not pull the door off its hinge line.
    const Vector3 edge = door.GetTransform().TransformPoint(Vector3(-0.5f, 0.0f, 0.0f));
    ASSERT_NEAR(glm::length(edge - Vector3(0.0f, 2.0f, 0.0f)), 0.0f, 0.03f) << step;
  }
  // Pushed against each limit, it is held there; a swing into a limit overshoots by at most about one step's
  // travel before the limit takes it back.
  EXPECT_NEAR(heldHigh, 45.0f, 1.5f);
  EXPECT_NEAR(hinge.Angle(), -30.0f, 1.5f);
  EXPECT_LT(highest, 45.0f + 8.0f);
  EXPECT_GT(lowest, -30.0f - 8.0f);
  // The turn is about y only.
  EXPECT_NEAR(AxisTurn(door.GetTransform().Rotation(), Vector3(0, 1, 0)), 0.0f, 1.0f);
}

TEST_F(PhysicsJointTest, AHingeMotorDrivesTowardsItsTargetSpeed) {
  RigidBody& wheel = Box("Wheel", Vector3(0.0f, 2.0f, 0.0f), 1.0f);
  wheel.SetAngularDrag(0.0f);
  wheel.SetUseGravity(false);
  auto& hinge = wheel.GetSceneObject().AddComponent<engine::HingeJoint>();
  hinge.axis = Vector3(0.0f, 0.0f, 1.0f);
  hinge.SetUseMotor(true);
  hinge.SetMotor({90.0f, 50.0f});
  StepPhysics(50);
  EXPECT_NEAR(std::abs(glm::degrees(wheel.AngularVelocity().z)), 90.0f, 2.0f);
  EXPECT_NEAR(wheel.AngularVelocity().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsJointTest, AConeTwistLimbSwingsNoFurtherThanItsCone) {
  // An upper body fixed in the world and an arm hanging from its shoulder, yanked sideways and twisted.
  engine::SceneObject& chest = Create("Chest");
  chest.GetTransform().SetPosition(Vector3(0.0f, 3.0f, 0.0f));
  chest.AddComponent<engine::BoxCollider>();
  auto& chestBody = chest.AddComponent<RigidBody>();
  chestBody.SetIsKinematic(true);

  engine::SceneObject& arm = Create("Arm");
  arm.GetTransform().SetPosition(Vector3(0.0f, 1.75f, 0.0f));
  auto& capsule = arm.AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(0.1f);
  capsule.SetHeight(1.0f);
  auto& armBody = arm.AddComponent<RigidBody>();
  auto& shoulder = arm.AddComponent<engine::ConfigurableJoint>();
  shoulder.connectedBody = &chestBody;
  shoulder.anchor = Vector3(0.0f, 0.75f, 0.0f);
  shoulder.axis = Vector3(0.0f, -1.0f, 0.0f);
  shoulder.secondaryAxis = Vector3(1.0f, 0.0f, 0.0f);
  shoulder.swing1Limit = 20.0f;
  shoulder.swing2Limit = 20.0f;
  shoulder.twistLimit = 10.0f;
  float widest = 0.0f;
  for (int step = 0; step < 120; ++step) {
    armBody.AddForceAtPosition(Vector3(20.0f, 0.0f, 12.0f), arm.GetTransform().TransformPoint(Vector3(0, -0.5f, 0)));
    armBody.AddTorque(Vector3(0.0f, 5.0f, 0.0f));
    StepPhysics(1);
    widest = std::max(widest, AxisTurn(arm.GetTransform().Rotation(), Vector3(0, 1, 0)));
  }
  // Pushed to the edge of a 20° cone and held there; the shoulder stays joined.
  EXPECT_GT(widest, 15.0f);
  EXPECT_LT(widest, 24.0f);
  const Vector3 top = arm.GetTransform().TransformPoint(Vector3(0.0f, 0.75f, 0.0f));
  EXPECT_NEAR(glm::length(top - Vector3(0.0f, 2.5f, 0.0f)), 0.0f, 0.03f);
}

TEST_F(PhysicsJointTest, AFixedJointHoldsTheRelativePoseAndBreaksUnderTooMuchForce) {
  Ground();
  RigidBody& base = Box("Base", Vector3(0.0f, 0.5f, 0.0f), 10.0f);
  RigidBody& top = Box("Top", Vector3(0.0f, 1.5f, 0.0f), 1.0f);
  auto& weld = top.GetSceneObject().AddComponent<engine::FixedJoint>();
  weld.connectedBody = &base;
  weld.breakForce = 500.0f;
  float brokeWith = 0.0f;
  weld.onJointBreak.Subscribe([&](float force) { brokeWith = force; });
  const engine::Ref<engine::FixedJoint> weldRef(&weld);
  // Tipping the pair: the welded top stays on the base's top face.
  base.AddForceAtPosition(Vector3(30.0f, 0.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f), engine::ForceMode::Impulse);
  StepPhysics(10);
  const Vector3 offset =
      glm::inverse(base.GetTransform().Rotation()) * (top.GetTransform().Position() - base.GetTransform().Position());
  EXPECT_NEAR(glm::length(offset - Vector3(0.0f, 1.0f, 0.0f)), 0.0f, 0.02f);
  EXPECT_TRUE(weldRef);
  // Far beyond the break force: it gives, tells, and goes.
  top.AddForce(Vector3(0.0f, 2000.0f, 0.0f), engine::ForceMode::Impulse);
  StepPhysics(2);
  EXPECT_EQ(brokeWith, 500.0f);
  EXPECT_FALSE(weldRef);
  StepPhysics(10);
  EXPECT_GT(top.GetTransform().Position().y - base.GetTransform().Position().y, 2.0f);
}

TEST_F(PhysicsJointTest, ReenablingAJointReanchorsItWhereTheBodiesAre) {
  RigidBody& anchorBody = Box("Post", Vector3(0.0f, 5.0f, 0.0f));
  anchorBody.SetIsKinematic(true);
  RigidBody& hand = Box("Hand", Vector3(0.0f, 3.0f, 0.0f), 1.0f, Vector3(0.2f));
  auto& grip = hand.GetSceneObject().AddComponent<engine::FixedJoint>();
  grip.connectedBody = &anchorBody;
  StepPhysics(20);
  EXPECT_NEAR(hand.GetTransform().Position().y, 3.0f, 0.02f);
  grip.SetEnabled(false);
  StepPhysics(10);
  const float dropped = hand.GetTransform().Position().y;
  EXPECT_LT(dropped, 2.8f);
  // Enabled again, it holds the hand where it is now.
  hand.SetVelocity(Vector3(0.0f));
  grip.SetEnabled(true);
  StepPhysics(20);
  EXPECT_NEAR(hand.GetTransform().Position().y, dropped, 0.03f);
}

TEST_F(PhysicsJointTest, AJointWhoseOtherBodyIsDestroyedHoldsOnToTheWorld) {
  RigidBody& carrier = Box("Carrier", Vector3(0.0f, 5.0f, 0.0f));
  carrier.SetIsKinematic(true);
  RigidBody& load = Box("Load", Vector3(2.0f, 5.0f, 0.0f));
  auto& rope = load.GetSceneObject().AddComponent<engine::FixedJoint>();
  rope.connectedBody = &carrier;
  StepPhysics(10);
  engine->DestroyImmediate(carrier.GetSceneObject());
  StepPhysics(30);
  EXPECT_NEAR(glm::length(load.GetTransform().Position() - Vector3(2.0f, 5.0f, 0.0f)), 0.0f, 0.02f);
}

TEST_F(PhysicsJointTest, AJointWithoutABodyOnItsObjectSaysSo) {
  engine::SceneObject& loose = Create("Loose");
  loose.AddComponent<engine::HingeJoint>();
  StepPhysics(3);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            std::vector<std::string>{"HingeJoint on '/Loose' needs a rigid body on its object"});
}

}  // namespace
}  // namespace physics_tests
