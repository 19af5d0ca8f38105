/*
 * Builds small scenes, advances them with StepPhysics and reads back transforms, velocities and
 * recorded callbacks to check which world a body lives in, when it sleeps, how fast bodies,
 * materials and layers behave. A step is 20 ms (300 m/s covers 6 m in one), so step counts are
 * also times: 60 steps are 1.2 s. Many limits follow from free fall over those times, so a changed
 * start height, size or step count can make a check meaningless without failing it. Callbacks
 * arrive during stepping and are gathered in components, which the tests read once the steps are
 * done.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifecycle.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_tests {
namespace {
using engine::RigidBody;
using engine::Vector3;

class PhysicsWorldTest : public PhysicsFixture {};

TEST_F(PhysicsWorldTest, EachSceneHasItsOwnWorldAndKeptObjectsMoveOn) {
  // The builder runs when the scene is loaded, not here. The ground is 1 m thick and centred at
  // -0.5, so its top lies at y = 0 and the unit crate comes to rest with its centre at 0.5.
  engine->Scenes().Register("Flight", 1, [](engine::Scene& scene) {
    engine::SceneObject& ground = scene.CreateObject("Ground");
    ground.GetTransform().SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    ground.AddComponent<engine::BoxCollider>().size = Vector3(20.0f, 1.0f, 20.0f);
    engine::SceneObject& crate = scene.CreateObject("Crate");
    crate.GetTransform().SetPosition(Vector3(0.0f, 3.0f, 0.0f));
    crate.AddComponent<engine::BoxCollider>();
    crate.AddComponent<RigidBody>();
  });
  engine->Scenes().Register("Shed", 2, [](engine::Scene& scene) {
    engine::SceneObject& floor = scene.CreateObject("Floor");
    // The top of this floor is at y = -10, well below where the kept ball has fallen to by the end
    // of the test, so the ball's fall is not cut short near it.
    floor.GetTransform().SetPosition(Vector3(0.0f, -10.5f, 0.0f));
    floor.AddComponent<engine::BoxCollider>().size = Vector3(20.0f, 1.0f, 20.0f);
  });
  ASSERT_TRUE(engine->Scenes().LoadScene("Flight"));
  StepPhysics(2);  // the load happens at the end of the first frame
  engine::Scene* flight = &ActiveScene();
  ASSERT_NE(physics.FindWorld(*flight), nullptr);
  engine::SceneObject* crate = flight->Find("Crate");
  ASSERT_NE(crate, nullptr);

  // A ball resting on the flight scene's ground, then kept across loads: it moves to the world of the kept
  // objects, which does not see the flight scene's ground.
  engine::SceneObject& keeper = Create("Keeper");
  keeper.GetTransform().SetPosition(Vector3(5.0f, 2.0f, 0.0f));
  keeper.AddComponent<engine::SphereCollider>();
  auto& kept = keeper.AddComponent<RigidBody>();
  // 1.2 s is enough for both to land: the ball falls 1.5 m in about 0.55 s and the crate 2.5 m in
  // about 0.71 s. Both then have their centres 0.5 m above the ground.
  StepPhysics(60);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.01f);
  EXPECT_NEAR(keeper.GetTransform().Position().y, 0.5f, 0.01f);
  engine::DontDestroyOnLoad(keeper);
  // Without the ground under it the ball falls freely for 0.6 s, about 1.8 m, from 0.5 to roughly
  // -1.3. The limit of -0.5 is therefore passed only if the ground no longer holds it.
  StepPhysics(30);
  EXPECT_LT(keeper.GetTransform().Position().y, -0.5f);

  ASSERT_TRUE(engine->Scenes().LoadScene("Shed"));
  StepPhysics(2);
  ASSERT_NE(physics.FindWorld(ActiveScene()), nullptr);
  // The floor has a collider but no RigidBody, and the kept ball belongs to the other world, so
  // neither counts here.
  EXPECT_EQ(physics.FindWorld(ActiveScene())->BodyCount(), 0u);
  const float before = keeper.GetTransform().Position().y;
  StepPhysics(5);
  EXPECT_LT(keeper.GetTransform().Position().y, before) << "the kept body is still simulated";
  // A loose bound: 37 steps of free fall give only about -7.3 m/s, so the speed must not have run
  // away during the move or the load.
  EXPECT_GT(kept.Velocity().y, -100.0f);
  engine::RaycastHit hit;
  // The ball is not in the active scene's world, so the ray has to search the kept objects' world
  // too. The Shed floor also lies below the start of the ray, but further away than the ball.
  ASSERT_TRUE(engine::Physics::Raycast(keeper.GetTransform().Position() + Vector3(0, 5, 0), Vector3(0, -1, 0), hit));
  EXPECT_EQ(hit.rigidbody, &kept);
}

TEST_F(PhysicsWorldTest, RestingBodiesFallAsleepAndWakeWhenPushed) {
  Ground();
  RigidBody& box = Box("Box", Vector3(0.0f, 0.6f, 0.0f));
  auto& log = box.GetSceneObject().AddComponent<ContactRecorder>();
  // Four seconds, so that the box can land and then lie still long enough to be put to sleep.
  StepPhysics(200);
  EXPECT_TRUE(box.IsSleeping());
  // Asleep, it stops reporting its resting contact.
  log.calls.clear();
  StepPhysics(5);
  EXPECT_TRUE(log.calls.empty());
  box.AddForce(Vector3(0.0f, 500.0f, 0.0f));
  // Checked before any step runs: the push itself must wake the body, or the next step would skip
  // it and lose the force.
  EXPECT_FALSE(box.IsSleeping());
  StepPhysics(1);
  EXPECT_GT(box.Velocity().y, 1.0f);
  // Awake again, the contact goes on (a stay in the step of the push, never a second enter) and ends as the box
  // leaves the ground.
  StepPhysics(10);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"CollisionStay Ground", "CollisionExit Ground"}));
}

// The same shot is fired once per detection mode, and the side of the wall on which the ball ends
// tells whether it was stopped. Discrete steps put the ball at x = -10, -4, 2 and so on, while it
// overlaps the wall only within 0.1 m of x = 0 (half the wall plus the radius), so no step sees a
// contact.
TEST_F(PhysicsWorldTest, ContinuousCollisionStopsFastSmallBodies) {
  // A thin wall and two 10 cm balls at 300 m/s: 6 m per step, sixty times their size.
  engine::SceneObject& wall = Create("Wall");
  wall.GetTransform().SetPosition(Vector3(0.0f, 5.0f, 0.0f));
  wall.AddComponent<engine::BoxCollider>().SetSize(Vector3(0.1f, 10.0f, 10.0f));
  struct Case {
    engine::CollisionDetectionMode mode;
    bool stopped;
  };
  const Case cases[] = {{engine::CollisionDetectionMode::Discrete, false},
                        {engine::CollisionDetectionMode::Continuous, true}};
  for (const Case& c : cases) {
    engine::SceneObject& ball = Create("Ball");
    ball.GetTransform().SetPosition(Vector3(-10.0f, 5.0f, 0.0f));
    ball.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
    auto& body = ball.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetCollisionDetectionMode(c.mode);
    body.SetVelocity(Vector3(300.0f, 0.0f, 0.0f));
    StepPhysics(5);
    EXPECT_EQ(ball.GetTransform().Position().x < 0.0f, c.stopped) << static_cast<int>(c.mode);
    // Removed at once, so that the next ball starts from the same spot without meeting this one.
    engine->DestroyImmediate(ball);
  }
}

// Drops one box per material on a pad of its own and tells bouncing by the height reached after
// landing, sliding by the distance along the pad. The pads keep their default material, so the
// combine modes given to a box decide whether its extreme value wins: friction 0 with Minimum
// slides on 20 degrees, friction 1 with Maximum holds, since tan 20° is only 0.36.
TEST_F(PhysicsWorldTest, MaterialsSetBounceAndFriction) {
  struct Case {
    const char* name;
    engine::PhysicMaterial material;
    float rampDegrees;
    bool bounces;
    bool slides;
  };
  const Case cases[] = {
      {"Dead", {0.6f, 0.0f}, 0.0f, false, false},
      {"Bouncy",
       {0.6f, 1.0f, engine::PhysicMaterialCombine::Average, engine::PhysicMaterialCombine::Maximum},
       0.0f,
       true,
       false},
      {"Grippy", {1.0f, 0.0f, engine::PhysicMaterialCombine::Maximum}, 20.0f, false, false},
      {"Icy", {0.0f, 0.0f, engine::PhysicMaterialCombine::Minimum}, 20.0f, false, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Pads are 20 m long and 30 m apart, which leaves 10 m between neighbours.
    const float x = 30.0f * static_cast<float>(i);
    engine::SceneObject& pad = Create(std::string(c.name) + "Pad");
    pad.GetTransform().SetPosition(Vector3(x, 0.0f, 0.0f));
    pad.GetTransform().SetEulerAngles(Vector3(0.0f, 0.0f, c.rampDegrees));
    pad.AddComponent<engine::BoxCollider>().SetSize(Vector3(20.0f, 1.0f, 4.0f));
    // Two metres along the pad's normal from its centre leaves a gap of 1 m, after half the pad
    // and half the box. Sharing the pad's rotation lets the box land on a face instead of an edge.
    RigidBody& box = Box(c.name, pad.GetTransform().TransformPoint(Vector3(0.0f, 2.0f, 0.0f)));
    box.GetTransform().SetRotation(pad.GetTransform().Rotation());
    box.GetSceneObject().GetComponent<engine::BoxCollider>()->SetMaterial(c.material);
  }
  std::vector<float> peak(std::size(cases), -100.0f);
  // The fall takes about 0.45 s, so these 0.8 s take the boxes past their first landing. Recording
  // peaks any earlier would count the starting height of 2 m as a bounce.
  StepPhysics(40);
  for (int step = 0; step < 40; ++step) {
    StepPhysics(1);
    for (size_t i = 0; i < std::size(cases); ++i)
      peak[i] = std::max(peak[i], ActiveScene().Find(cases[i].name)->GetTransform().Position().y);
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const engine::SceneObject& box = *ActiveScene().Find(cases[i].name);
    const engine::SceneObject& pad = *ActiveScene().Find(std::string(cases[i].name) + "Pad");
    // In the pad's own frame x runs along the slope. On a 20 degree ramp the vertical fall alone
    // shifts a box about 0.36 m along it (1 m × tan 20°), which is why the sliding limit is 0.5
    // and not closer to zero.
    const Vector3 onPad = pad.GetTransform().InverseTransformPoint(box.GetTransform().Position());
    // After landing, a bouncy box is still flying high; the others sit on their pads.
    EXPECT_EQ(peak[i] > pad.GetTransform().Position().y + 1.2f, cases[i].bounces);
    EXPECT_EQ(std::abs(onPad.x) > 0.5f, cases[i].slides) << onPad.x;
  }
}

// Counts, per physics step, the trigger reports its wheel sensor gets.
class WheelSensor : public engine::Behaviour {
 public:
  std::vector<int> staysPerStep;
  std::vector<std::string> touched;
  // Reports since the last FixedUpdate. Those arriving after the final FixedUpdate stay here and
  // never reach staysPerStep.
  int current = 0;
  void FixedUpdate() override {
    staysPerStep.push_back(current);
    current = 0;
  }
  void OnTriggerStay(engine::Collider& other) override {
    ++current;
    touched.push_back(other.GetSceneObject().Name());
  }
};

TEST_F(PhysicsWorldTest, ABicycleHeldOnItsPlaneRidesDownTheTerrainAndItsWheelsFeelTheGround) {
  using engine::PhysicsLayers;
  const int ground = 8;
  const int bicycle = 9;
  const int sensors = 10;
  PhysicsLayers::SetLayerName(ground, "Ground");
  PhysicsLayers::SetLayerName(bicycle, "Bicycle");
  PhysicsLayers::SetLayerName(sensors, "WheelSensor");
  // The loop covers the sensors' own layer too, which leaves the ground as the one layer a sensor
  // can report.
  for (int layer = 0; layer < PhysicsLayers::COUNT; ++layer)
    if (layer != ground) PhysicsLayers::IgnoreLayerCollision(sensors, layer);

  // Terrain falling 0.1 m per metre along x, around the riding plane z = 50.
  engine::SceneObject& terrain = Create("Terrain");
  terrain.SetLayer(ground);
  // With this corner and size the surface is y = -0.1 x: at x = 0 the height is half of 20 m, 10 m
  // above the corner's -10, so 0. In z it spans 40 to 60, with the riding plane in the middle.
  terrain.GetTransform().SetPosition(Vector3(-100.0f, -10.0f, 40.0f));
  constexpr int RES = 65;
  std::vector<float> heights(RES * RES);
  for (int j = 0; j < RES; ++j)
    for (int i = 0; i < RES; ++i) heights[static_cast<size_t>(j) * RES + i] = 1.0f - static_cast<float>(i) / (RES - 1);
  terrain.AddComponent<engine::HeightFieldCollider>().SetHeights(RES, Vector3(200.0f, 20.0f, 20.0f), heights);

  engine::SceneObject& bike = Create("Bicycle");
  bike.SetLayer(bicycle);
  bike.GetTransform().SetPosition(Vector3(0.0f, 0.9f, 50.0f));
  auto& body = bike.AddComponent<RigidBody>();
  body.SetMass(20.0f);
  body.SetConstraints(engine::FREEZE_POSITION_Z | engine::FREEZE_ROTATION_X | engine::FREEZE_ROTATION_Y);
  engine::SceneObject& frame = Create("Frame", &bike);
  frame.GetTransform().SetLocalPosition(Vector3(0.0f, 0.5f, 0.0f));
  frame.AddComponent<engine::BoxCollider>().SetSize(Vector3(1.6f, 0.2f, 0.2f));
  std::vector<WheelSensor*> wheelSensors;
  for (float x : {-0.8f, 0.8f}) {
    engine::SceneObject& wheel = Create(x < 0.0f ? "RearWheel" : "FrontWheel", &bike);
    wheel.GetTransform().SetLocalPosition(Vector3(x, 0.0f, 0.0f));
    wheel.AddComponent<engine::SphereCollider>().SetRadius(0.4f);
    engine::SceneObject& sensor = Create("Sensor", &wheel);
    sensor.SetLayer(sensors);
    auto& sensorShape = sensor.AddComponent<engine::SphereCollider>();
    // 5 cm larger than the wheel, so the sensor reaches into the terrain while the solid wheel
    // merely rests on it.
    sensorShape.SetRadius(0.45f);
    sensorShape.SetIsTrigger(true);
    wheelSensors.push_back(&sensor.AddComponent<WheelSensor>());
  }
  const float startX = bike.GetTransform().Position().x;
  for (int step = 0; step < 150; ++step) {
    body.AddForce(Vector3(150.0f, 0.0f, 400.0f));  // pedalling, and a cross wind the plane must hold against
    StepPhysics(1);
    // Compared exactly, since even a tiny drift per step would add up over the ride and take the
    // bicycle off its plane.
    ASSERT_EQ(bike.GetTransform().Position().z, 50.0f);
    ASSERT_EQ(bike.GetTransform().Rotation().x, 0.0f);
    ASSERT_EQ(bike.GetTransform().Rotation().y, 0.0f);
  }
  EXPECT_GT(bike.GetTransform().Position().x, startX + 3.0f) << "it rides downhill";
  for (const WheelSensor* sensor : wheelSensors) {
    // At most one report per step, from the terrain only (not from the bicycle's own colliders), and the
    // wheels were on the ground for most of the ride.
    int steps = 0;
    for (int stays : sensor->staysPerStep) {
      EXPECT_LE(stays, 1);
      steps += stays;
    }
    // With entries of 0 or 1 the sum is the number of steps in touch, here more than 100 of 150.
    // It also ensures that the name check below has names to look at.
    EXPECT_GT(steps, 100);
    for (const std::string& name : sensor->touched) EXPECT_EQ(name, "Terrain");
  }
}

}  // namespace
}  // namespace physics_tests
