#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_tests {
namespace {
using engine::RigidBody;
using engine::Vector3;

constexpr float STEP = engine::Time::FIXED_DELTA_TIME;

class PhysicsContactTest : public PhysicsFixture {};

// Samples the body's velocity before and after every physics step, and keeps the impulse of each collision
// callback with the step it arrived in.
class ImpactProbe : public engine::Behaviour {
 public:
  RigidBody* body = nullptr;
  std::vector<Vector3> velocityBefore;  // per step, taken in FixedUpdate
  struct Report {
    size_t step;
    std::string kind;
    Vector3 impulse;
    Vector3 relativeVelocity;
    size_t contacts;
    Vector3 normal;
  };
  std::vector<Report> reports;

  void FixedUpdate() override { velocityBefore.push_back(body->Velocity()); }
  void OnCollisionEnter(const engine::Collision& c) override { Keep("Enter", c); }
  void OnCollisionStay(const engine::Collision& c) override { Keep("Stay", c); }

 private:
  void Keep(const char* kind, const engine::Collision& c) {
    reports.push_back({velocityBefore.size() - 1, kind, c.impulse, c.relativeVelocity, c.contacts.size(),
                       c.contacts.empty() ? Vector3(0.0f) : c.contacts[0].normal});
  }
};

TEST_F(PhysicsContactTest, ADroppedBoxReportsTheImpulseThatStoppedIt) {
  engine::SceneObject& ground = Ground();
  auto& groundProbe = ground.AddComponent<ContactRecorder>();
  constexpr float MASS = 3.0f;
  RigidBody& box = Box("Box", Vector3(0.0f, 2.5f, 0.0f), MASS);
  auto& probe = box.GetSceneObject().AddComponent<ImpactProbe>();
  probe.body = &box;
  std::vector<Vector3> velocityAfter;
  for (int i = 0; i < 60; ++i) {
    StepPhysics(1);
    velocityAfter.push_back(box.Velocity());
  }
  ASSERT_FALSE(probe.reports.empty());
  const ImpactProbe::Report& enter = probe.reports.front();
  EXPECT_EQ(enter.kind, "Enter");
  // Momentum balance over the step that reported it: J = m (Δv − g Δt).
  const size_t step = enter.step;
  const float deltaV = velocityAfter[step].y - probe.velocityBefore[step].y;
  const float expected = MASS * (deltaV + 9.81f * STEP);
  EXPECT_GT(expected, 0.5f * MASS * 4.0f);  // it really was an impact (about 6 m/s)
  EXPECT_NEAR(enter.impulse.y, expected, 0.02f * expected);
  EXPECT_NEAR(enter.impulse.x, 0.0f, 0.01f * expected);  // friction at most
  // The relative velocity is the impact speed from before the step (the ground's minus the box's).
  EXPECT_NEAR(enter.relativeVelocity.y, -probe.velocityBefore[step].y, 1e-4f);
  EXPECT_EQ(enter.contacts, 4u);
  EXPECT_NEAR(enter.normal.y, 1.0f, 1e-4f);  // points into the receiving box
  // Resting contact: every later step is a stay carrying the weight, m g Δt.
  const ImpactProbe::Report& resting = probe.reports.back();
  EXPECT_EQ(resting.kind, "Stay");
  EXPECT_NEAR(resting.impulse.y, MASS * 9.81f * STEP, 0.02f * MASS * 9.81f * STEP);
  // The ground hears the same contact, with the impulse on its side.
  ASSERT_FALSE(groundProbe.collisions.empty());
  EXPECT_EQ(groundProbe.calls.front(), "CollisionEnter Box");
  EXPECT_NEAR(groundProbe.collisions.front().impulse.y, -enter.impulse.y, 1e-4f);
  EXPECT_EQ(groundProbe.collisions.front().rigidbody, &box);
  EXPECT_EQ(groundProbe.calls.size(), probe.reports.size());
}

TEST_F(PhysicsContactTest, TriggersReportEnterStayAndExitOncePerPairPerStep) {
  engine::SceneObject& gate = Create("Gate");
  gate.GetTransform().SetPosition(Vector3(0.0f, 1.0f, 0.0f));
  auto& trigger = gate.AddComponent<engine::BoxCollider>();
  trigger.SetSize(Vector3(1.0f, 2.0f, 4.0f));
  trigger.SetIsTrigger(true);
  auto& gateLog = gate.AddComponent<ContactRecorder>();

  // A kinematic sled with its collider on a child: the body's object hears about the child's contacts too.
  engine::SceneObject& sled = Create("Sled");
  sled.GetTransform().SetPosition(Vector3(-3.0f, 1.0f, 0.0f));
  auto& body = sled.AddComponent<RigidBody>();
  body.SetIsKinematic(true);
  engine::SceneObject& hull = Create("Hull", &sled);
  hull.AddComponent<engine::BoxCollider>().SetSize(Vector3(1.0f, 1.0f, 2.0f));
  auto& sledLog = sled.AddComponent<ContactRecorder>();
  auto& hullLog = hull.AddComponent<ContactRecorder>();

  std::vector<std::vector<std::string>> perStep;
  for (int step = 0; step < 40; ++step) {
    body.MovePosition(Vector3(-3.0f + 0.15f * static_cast<float>(step + 1), 1.0f, 0.0f));
    gateLog.calls.clear();
    StepPhysics(1);
    perStep.push_back(gateLog.calls);
  }
  // Overlap (touching included) while |x| < 1: from x = -3 + 0.15 (s + 1) > -1 to < 1.
  std::string sequence;
  for (const auto& calls : perStep) {
    ASSERT_LE(calls.size(), 1u);
    if (calls.empty()) sequence += '.';
    else if (calls[0].rfind("TriggerEnter", 0) == 0) sequence += 'E';
    else if (calls[0].rfind("TriggerStay", 0) == 0) sequence += 'S';
    else if (calls[0].rfind("TriggerExit", 0) == 0) sequence += 'X';
    else sequence += '?';
  }
  const size_t enter = sequence.find('E');
  ASSERT_NE(enter, std::string::npos) << sequence;
  EXPECT_EQ(sequence.find_first_not_of('.'), enter) << sequence;
  const size_t exit = sequence.find('X');
  ASSERT_NE(exit, std::string::npos) << sequence;
  EXPECT_EQ(sequence.substr(enter + 1, exit - enter - 1), std::string(exit - enter - 1, 'S')) << sequence;
  EXPECT_EQ(sequence.find_first_not_of('.', exit + 1), std::string::npos) << sequence;
  EXPECT_GE(exit - enter, 11u) << sequence;
  EXPECT_EQ(perStep[enter][0], "TriggerEnter Hull");

  // Both the collider's object and the body's object hear the same calls.
  EXPECT_EQ(sledLog.calls, hullLog.calls);
  ASSERT_FALSE(sledLog.calls.empty());
  EXPECT_EQ(sledLog.calls.front(), "TriggerEnter Gate");
  EXPECT_EQ(sledLog.calls.back(), "TriggerExit Gate");
}

TEST_F(PhysicsContactTest, AColliderEnabledAgainEntersAgain) {
  engine::SceneObject& zone = Create("Zone");
  auto& zoneShape = zone.AddComponent<engine::BoxCollider>();
  zoneShape.SetSize(Vector3(4.0f));
  zoneShape.SetIsTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactRecorder>();
  RigidBody& visitor = Box("Visitor", Vector3(0.0f));
  visitor.SetIsKinematic(true);
  StepPhysics(3);
  EXPECT_EQ(zoneLog.calls,
            (std::vector<std::string>{"TriggerEnter Visitor", "TriggerStay Visitor", "TriggerStay Visitor"}));
  zoneLog.calls.clear();
  auto* shape = visitor.GetSceneObject().GetComponent<engine::BoxCollider>();
  shape->SetEnabled(false);
  shape->SetEnabled(true);
  StepPhysics(2);
  EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"TriggerEnter Visitor", "TriggerStay Visitor"}));
  // Disabled for a step, it leaves without a report (its collider is gone) and enters again when back.
  zoneLog.calls.clear();
  shape->SetEnabled(false);
  StepPhysics(2);
  shape->SetEnabled(true);
  StepPhysics(1);
  EXPECT_EQ(zoneLog.calls, (std::vector<std::string>{"TriggerEnter Visitor"}));
}

TEST_F(PhysicsContactTest, TriggersNeverPushAndRideOnTheirBodies) {
  Ground();
  RigidBody& ball = Box("Ball", Vector3(0.0f, 3.0f, 0.0f));
  // A sensor larger than the body, on the body itself.
  engine::SceneObject& sensor = Create("Sensor", &ball.GetSceneObject());
  auto& sensorCollider = sensor.AddComponent<engine::SphereCollider>();
  sensorCollider.SetRadius(0.8f);
  sensorCollider.SetIsTrigger(true);
  auto& log = ball.GetSceneObject().AddComponent<ContactRecorder>();
  StepPhysics(100);
  // The body rests on its own box, not on the sensor; the sensor reports the ground every step.
  EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.01f);
  int stays = 0;
  for (const std::string& call : log.calls) stays += call == "TriggerStay Ground";
  EXPECT_GT(stays, 50);
  engine::RaycastHit hit;
  EXPECT_TRUE(engine::Physics::Raycast(Vector3(0.75f, 5.0f, 0.0f), Vector3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, &sensorCollider);
  EXPECT_FALSE(engine::Physics::Raycast(Vector3(0.75f, 5.0f, 0.0f), Vector3(0, -1, 0), hit, 4.0f,
                                        engine::Physics::ALL_LAYERS, engine::QueryTriggerInteraction::Ignore));
}

// Destroys (or deactivates) objects from inside contact callbacks.
class Wrecker : public engine::Behaviour {
 public:
  enum class Action { DestroyImmediateSelf, DestroySelf, DeactivateOther, DestroyImmediateOther };
  Action action = Action::DestroyImmediateSelf;
  int calls = 0;

  void OnCollisionEnter(const engine::Collision& c) override {
    ++calls;
    engine::Engine& engine = *engine::Engine::Current();
    switch (action) {
      case Action::DestroyImmediateSelf: engine.DestroyImmediate(GetSceneObject()); break;
      case Action::DestroySelf: engine.Destroy(GetSceneObject()); break;
      case Action::DeactivateOther: c.sceneObject->SetActive(false); break;
      case Action::DestroyImmediateOther: engine.DestroyImmediate(*c.sceneObject); break;
    }
  }
};

TEST_F(PhysicsContactTest, HandlersMayDestroyOrDeactivateWhatTheyTouch) {
  const Wrecker::Action actions[] = {Wrecker::Action::DestroyImmediateSelf, Wrecker::Action::DestroySelf,
                                     Wrecker::Action::DeactivateOther, Wrecker::Action::DestroyImmediateOther};
  std::vector<engine::Ref<engine::SceneObject>> boxes;
  std::vector<engine::Ref<engine::SceneObject>> pads;
  std::vector<engine::Ref<Wrecker>> wreckers;
  for (size_t i = 0; i < std::size(actions); ++i) {
    const float x = 3.0f * static_cast<float>(i);
    engine::SceneObject& pad = Ground(0.0f, Vector3(2.0f, 1.0f, 2.0f));
    pad.GetTransform().SetPosition(Vector3(x, -0.5f, 0.0f));
    // Listeners on both sides, after the wrecker on its side: none may be called on something freed.
    pad.AddComponent<ContactRecorder>();
    RigidBody& box = Box("Box" + std::to_string(i), Vector3(x, 1.0f, 0.0f));
    auto& wrecker = box.GetSceneObject().AddComponent<Wrecker>();
    wrecker.action = actions[i];
    box.GetSceneObject().AddComponent<ContactRecorder>();
    boxes.emplace_back(&box.GetSceneObject());
    pads.emplace_back(&pad);
    wreckers.emplace_back(&wrecker);
  }
  StepPhysics(60);
  EXPECT_FALSE(boxes[0]) << "destroyed at once in its own callback";
  EXPECT_FALSE(boxes[1]) << "destroyed at the end of the frame";
  ASSERT_TRUE(pads[2]);
  EXPECT_FALSE(pads[2]->ActiveSelf());
  EXPECT_FALSE(pads[3]);
  // Their pads gone, the last two boxes fell on; each wrecker acted once.
  for (size_t i = 2; i < 4; ++i) {
    ASSERT_TRUE(boxes[i]);
    EXPECT_LT(boxes[i]->GetTransform().Position().y, -1.0f);
    EXPECT_EQ(wreckers[i]->calls, 1);
  }
  // The world holds nothing that was freed: a query over the scene is safe and finds only the pads left.
  EXPECT_EQ(engine::Physics::OverlapBox(Vector3(4.5f, -0.5f, 0.0f), Vector3(10.0f, 0.4f, 3.0f)).size(), 2u);
}

}  // namespace
}  // namespace physics_tests
