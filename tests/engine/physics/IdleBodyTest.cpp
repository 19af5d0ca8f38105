// Bodies that Bullet has nothing to do for: colliders switched off, kinematic bodies standing still.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_tests {
namespace {
using engine::RigidBody;
using engine::Vector3;

constexpr float STEP = engine::Time::FIXED_DELTA_TIME;

class PhysicsIdleBodyTest : public PhysicsFixture {
 protected:
  int BulletObjects() { return World().BulletWorld().getNumCollisionObjects(); }

  static bool Heard(const ContactRecorder& log, const std::string& call) {
    return std::find(log.calls.begin(), log.calls.end(), call) != log.calls.end();
  }
  static bool HeardAbout(const ContactRecorder& log, const std::string& name) {
    return std::any_of(log.calls.begin(), log.calls.end(),
                       [&](const std::string& call) { return call.find(" " + name) != std::string::npos; });
  }
};

TEST_F(PhysicsIdleBodyTest, ABodyWithItsCollidersOffTouchesNothingUntilOneIsBack) {
  for (const bool kinematic : {true, false}) {
    SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
    engine::SceneObject& ground = Ground();
    RigidBody& crate = Box("Crate", Vector3(0.0f, 0.5f, 0.0f));
    auto& crateLog = crate.GetSceneObject().AddComponent<ContactRecorder>();
    // Overlapping the crate by 0.1 m, with nothing to hold it up but its switch.
    RigidBody& ghost = Box("Ghost", Vector3(0.9f, 0.5f, 0.0f));
    ghost.SetIsKinematic(kinematic);
    ghost.SetUseGravity(false);
    auto* shape = ghost.GetSceneObject().GetComponent<engine::BoxCollider>();
    shape->SetEnabled(false);
    StepPhysics(5);
    EXPECT_FALSE(HeardAbout(crateLog, "Ghost"));
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(Vector3(1.2f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(&hit.collider->GetSceneObject(), &ground);
    // A kinematic body left without colliders is not in Bullet at all; a dynamic one still falls there.
    EXPECT_EQ(BulletObjects(), kinematic ? 2 : 3);

    shape->SetEnabled(true);
    crateLog.calls.clear();
    StepPhysics(1);
    EXPECT_TRUE(Heard(crateLog, "CollisionEnter Ghost")) << testing::PrintToString(crateLog.calls);
    ASSERT_TRUE(engine::Physics::Raycast(Vector3(1.2f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
    EXPECT_EQ(hit.collider, shape);
    EXPECT_EQ(BulletObjects(), 3);

    for (engine::SceneObject* object : {&ground, &crate.GetSceneObject(), &ghost.GetSceneObject()})
      engine->DestroyImmediate(*object);
    StepPhysics(1);
  }
}

TEST_F(PhysicsIdleBodyTest, AKinematicBodyOutOfBulletStillHasTheVelocityOfEachMove) {
  engine::SceneObject& hook = Create("Hook");
  hook.GetTransform().SetPosition(Vector3(0.0f, 5.0f, 0.0f));
  auto& body = hook.AddComponent<RigidBody>();
  body.SetIsKinematic(true);
  StepPhysics(1);
  EXPECT_EQ(BulletObjects(), 0);
  for (int step = 1; step <= 3; ++step) {
    hook.GetTransform().SetPosition(Vector3(0.1f * static_cast<float>(step), 5.0f, 0.0f));
    StepPhysics(1);
    EXPECT_NEAR(body.Velocity().x, 0.1f / STEP, 1e-3f) << step;
    EXPECT_NEAR(body.Position().x, 0.1f * static_cast<float>(step), 1e-6f);
  }
  StepPhysics(1);
  EXPECT_NEAR(glm::length(body.Velocity()), 0.0f, 1e-4f);
  // MovePosition travels there within the step and is written back after it.
  body.MovePosition(Vector3(1.3f, 5.0f, 0.0f));
  EXPECT_NEAR(hook.GetTransform().Position().x, 0.3f, 1e-6f);
  StepPhysics(1);
  EXPECT_NEAR(body.Velocity().x, 1.0f / STEP, 1e-2f);
  EXPECT_NEAR(hook.GetTransform().Position().x, 1.3f, 1e-5f);
}

TEST_F(PhysicsIdleBodyTest, AJointToAKinematicAnchorWithoutCollidersHoldsOnceItsBodyIsFreed) {
  engine::SceneObject& hook = Create("Hook");
  hook.GetTransform().SetPosition(Vector3(0.0f, 5.0f, 0.0f));
  auto& anchor = hook.AddComponent<RigidBody>();
  anchor.SetIsKinematic(true);
  RigidBody& weight = Box("Weight", Vector3(0.0f, 4.0f, 0.0f));
  weight.SetIsKinematic(true);
  weight.GetSceneObject().AddComponent<engine::FixedJoint>().connectedBody = &anchor;
  StepPhysics(1);
  // Two kinematic bodies cannot move each other: the anchor stays out of Bullet.
  EXPECT_EQ(BulletObjects(), 1);
  // The joint took the poses as they were when it was enabled: the weight hangs 1 m below wherever the hook
  // is, even though the hook moved on before the weight was freed.
  hook.GetTransform().SetPosition(Vector3(1.0f, 5.0f, 0.0f));
  StepPhysics(1);
  weight.SetIsKinematic(false);
  StepPhysics(60);
  EXPECT_EQ(BulletObjects(), 2);
  EXPECT_NEAR(weight.GetTransform().Position().x, 1.0f, 0.05f);
  EXPECT_NEAR(weight.GetTransform().Position().y, 4.0f, 0.05f);
  // Made kinematic again, the anchor leaves Bullet once more.
  weight.SetIsKinematic(true);
  StepPhysics(1);
  EXPECT_EQ(BulletObjects(), 1);
}

TEST_F(PhysicsIdleBodyTest, ASensorSwitchedOffAndOnOverAResterEntersAgain) {
  Ground();
  Box("Crate", Vector3(0.0f, 0.5f, 0.0f));
  // A kinematic probe whose only collider is a trigger on a child: with it off, the probe has nothing.
  engine::SceneObject& probe = Create("Probe");
  probe.GetTransform().SetPosition(Vector3(0.0f, 0.5f, 0.0f));
  probe.AddComponent<RigidBody>().SetIsKinematic(true);
  engine::SceneObject& sensor = Create("Sensor", &probe);
  auto& trigger = sensor.AddComponent<engine::SphereCollider>();
  trigger.SetRadius(0.6f);
  trigger.SetIsTrigger(true);
  auto& log = probe.AddComponent<ContactRecorder>();
  // Per step: what the probe heard about the crate.
  auto heard = [&](int steps) {
    std::vector<std::string> calls;
    for (int step = 0; step < steps; ++step) {
      log.calls.clear();
      StepPhysics(1);
      std::string kinds;
      for (const std::string& call : log.calls)
        if (call.find(" Crate") != std::string::npos) kinds += call.substr(0, call.find(' ')) + ";";
      calls.push_back(kinds);
    }
    return calls;
  };
  using Calls = std::vector<std::string>;
  EXPECT_EQ(heard(3), (Calls{"TriggerEnter;", "TriggerStay;", "TriggerStay;"}));
  trigger.SetEnabled(false);
  EXPECT_EQ(heard(2), (Calls{"", ""}));
  EXPECT_EQ(BulletObjects(), 2);
  trigger.SetEnabled(true);
  EXPECT_EQ(heard(2), (Calls{"TriggerEnter;", "TriggerStay;"}));
  probe.GetTransform().SetPosition(Vector3(5.0f, 0.5f, 0.0f));
  EXPECT_EQ(heard(2), (Calls{"TriggerExit;", ""}));
}

TEST_F(PhysicsIdleBodyTest, AnUnmovedKinematicBodyKeepsItsContactsAndMovesWhereItIsSent) {
  RigidBody& platform = Box("Platform", Vector3(0.0f, 0.0f, 0.0f), 1.0f, Vector3(4.0f, 1.0f, 4.0f));
  platform.SetIsKinematic(true);
  RigidBody& crate = Box("Crate", Vector3(0.0f, 1.0f, 0.0f));
  auto& log = crate.GetSceneObject().AddComponent<ContactRecorder>();
  StepPhysics(150);
  // Resting on a platform that never moved: held up, and told so every step.
  EXPECT_NEAR(crate.GetTransform().Position().y, 1.0f, 0.01f);
  log.calls.clear();
  StepPhysics(20);
  EXPECT_EQ(log.calls, std::vector<std::string>(20, "CollisionStay Platform"));
  // Sent elsewhere, it is found there by the next query.
  platform.MovePosition(Vector3(10.0f, 0.0f, 0.0f));
  StepPhysics(1);
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast(Vector3(11.5f, 5.0f, 0.0f), Vector3(0.0f, -1.0f, 0.0f), hit));
  EXPECT_EQ(hit.rigidbody, &platform);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

}  // namespace
}  // namespace physics_tests
