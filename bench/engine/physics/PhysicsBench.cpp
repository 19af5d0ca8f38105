// Time per physics step of the busy scene through our layer and through Bullet driven directly, and the cost
// of creating a terrain chunk's height-field collider.
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/BusyScene.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts C++ allocations, so the step benchmark can show that the layer allocates nothing per step (Bullet's
// own pools use malloc and are not counted).
std::atomic<uint64_t> allocationCount{0};

void* operator new(std::size_t size) {
  // Relaxed order is enough because the number is a plain tally that guards no other data.
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failed allocation here, so an empty request
  // asks for one byte.
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// Going through the scalar form counts an array allocation once and gives it the same failure
// handling.
void* operator new[](std::size_t size) { return operator new(size); }
// Memory from the operators above comes from malloc, so each form of delete has to hand it to
// free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace {
constexpr float STEP = 0.02f;
// Steps before the scene is built anew, so that every run measures the same stretch of the simulation.
constexpr int STRETCH = 1000;

// The busy scene run by the engine. The engine owns the physics system, so physics is a borrowed
// pointer that dies with it. Members are destroyed in reverse order: the handles go first, then
// the engine, and the log capture outlasts both.
struct LayerScene {
  engine::LogCapture log;
  std::unique_ptr<engine::Engine> engine;
  engine::PhysicsSystem* physics = nullptr;
  busy_scene::Handles handles;

  LayerScene() : engine(std::make_unique<engine::Engine>()) {
    physics = &engine->AddSystem<engine::PhysicsSystem>();
    handles = busy_scene::Build(engine->Scenes().ActiveScene());
    // Flushing here keeps the set-up of the new scene's physics out of the first timed step.
    physics->Flush();
  }
  // What one physics step of the frame loop does for physics: the driver's input, then the step.
  void Step() {
    // The driver goes first so that its input acts in this step and not in the next one.
    handles.driver->FixedUpdate();
    physics->PhysicsStep(STEP);
  }
};

void BM_StepThroughLayer(benchmark::State& state) {
  auto scene = std::make_unique<LayerScene>();
  int steps = 0;
  uint64_t allocations = 0;
  uint64_t measuredSteps = 0;
  for (auto _ : state) {
    // Checked before stepping, so a scene runs steps 0 to 999 and the next iteration starts on a
    // fresh one.
    if (steps == STRETCH) {
      state.PauseTiming();
      // Assigning alone would build the new scene while the old one still lived; the reset makes
      // sure two engines never exist side by side.
      scene.reset();
      scene = std::make_unique<LayerScene>();
      steps = 0;
      state.ResumeTiming();
    }
    // The tally covers the whole program, so it is read just before and just after the step. A
    // rebuild happens before this read and is not counted.
    const uint64_t before = allocationCount.load(std::memory_order_relaxed);
    scene->Step();
    // The first steps fill the reused buffers; count the steady state.
    if (steps >= 50) {
      // After each rebuild the first 50 steps are left out again, so a full stretch of 1000 adds
      // 950 to the divisor.
      allocations += allocationCount.load(std::memory_order_relaxed) - before;
      ++measuredSteps;
    }
    ++steps;
  }
  // A run of 50 iterations or fewer measures no steps and reports zero instead of dividing by
  // zero.
  state.counters["allocs/step"] =
      measuredSteps ? static_cast<double>(allocations) / static_cast<double>(measuredSteps) : 0.0;
}
BENCHMARK(BM_StepThroughLayer)->Unit(benchmark::kMicrosecond);

// The busy scene with a rider's idle skeleton on the car: 21 nested bones, each a kinematic body whose box
// collider is switched off (as a ragdoll is while its rider sits), carried along by the car every step.
void BM_StepWithIdleSkeleton(benchmark::State& state) {
  // Shared by the first build and the later rebuilds, so that each stretch starts from the same
  // skeleton.
  auto build = [] {
    auto scene = std::make_unique<LayerScene>();
    engine::SceneObject* parent = &scene->handles.driver->car->GetSceneObject();
    for (int bone = 0; bone < 21; ++bone) {
      // The parent is the car for bone 0 and the latest even bone after that: bones 1 and 2 hang
      // off bone 0, bones 3 and 4 off bone 2. The even bones 0 to 20 thus form a chain eleven
      // deep, and moving the car moves them all.
      engine::SceneObject& object = scene->engine->Scenes().ActiveScene().CreateObject("Bone", parent);
      object.GetTransform().SetLocalPosition(engine::Vector3(0.0f, 0.05f, 0.0f));
      auto& box = object.AddComponent<engine::BoxCollider>();
      box.SetSize(engine::Vector3(0.1f));
      box.SetEnabled(false);
      object.AddComponent<engine::RigidBody>().SetIsKinematic(true);
      // Half of them hang off the one before, as limbs do; the rest off the car.
      if (bone % 2 == 0) parent = &object;
    }
    scene->physics->Flush();
    return scene;
  };
  auto scene = build();
  int steps = 0;
  for (auto _ : state) {
    if (steps == STRETCH) {
      state.PauseTiming();
      scene.reset();
      scene = build();
      steps = 0;
      state.ResumeTiming();
    }
    scene->Step();
    ++steps;
  }
}
BENCHMARK(BM_StepWithIdleSkeleton)->Unit(benchmark::kMicrosecond);

// The same scene built on Bullet alone, the way a game would without our layer: same shapes, masses, joints
// and solver settings, a trigger moved with the car by hand.
class RawScene {
 public:
  RawScene() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
    using engine::Vector3;
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Bullet's height field keeps a pointer to these samples and does not copy them, so the vector
    // is a member and must not be resized while the shape lives.
    heights = busy_scene::TerrainHeights();
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    auto field = std::make_unique<btHeightfieldTerrainShape>(
        busy_scene::TERRAIN_RESOLUTION, busy_scene::TERRAIN_RESOLUTION, heights.data(), *low, *high, 1, false);
    // A row of n samples spans n - 1 cells, so 129 samples across the terrain make 128 cells.
    const float cells = static_cast<float>(busy_scene::TERRAIN_RESOLUTION - 1);
    field->setLocalScaling(
        btVector3(busy_scene::TERRAIN_SIZE / cells, busy_scene::TERRAIN_HEIGHT, busy_scene::TERRAIN_SIZE / cells));
    field->buildAccelerator();
    terrain.setCollisionShape(field.get());
    // Bullet centres a height field on the middle of its lowest and highest value. Lifting it by
    // that middle, scaled to metres, puts a sample of 0 at y = -5.
    terrain.setWorldTransform(
        btTransform(btQuaternion::getIdentity(),
                    btVector3(0.0f, -5.0f + 0.5f * (*low + *high) * busy_scene::TERRAIN_HEIGHT, 0.0f)));
    world.addCollisionObject(&terrain);
    // Moving the pointer leaves the shape where it is, so the address given to the terrain above
    // stays valid.
    shapes.push_back(std::move(field));

    // Props stand in rows of six, 4 m apart, with shape, mass and drop height cycling by index.
    // Prop 8 is in column 2, row 1, so at x = -4, z = -4; it is a box (8 % 4 = 0) of mass 4 (2 + 8
    // % 3), dropped from 2 m above the ground.
    for (int i = 0; i < busy_scene::PROP_COUNT; ++i) {
      const int column = i % 6;
      const int row = i / 6;
      const float x = -12.0f + 4.0f * static_cast<float>(column);
      const float z = -8.0f + 4.0f * static_cast<float>(row);
      btCollisionShape* shape = nullptr;
      switch (i % 4) {
        case 0: shape = Keep(std::make_unique<btBoxShape>(btVector3(0.4f, 0.3f, 0.25f))); break;
        case 1: shape = Keep(std::make_unique<btSphereShape>(0.4f)); break;
        // Bullet's capsule height runs between the centres of the end caps, so this one is 1 + 2 *
        // 0.5 = 2 m tall in all.
        case 2: shape = Keep(std::make_unique<btCapsuleShape>(0.5f, 1.0f)); break;
        default: {
          auto hull = std::make_unique<btConvexHullShape>();
          for (const btVector3& p :
               {btVector3(-0.4f, 0, -0.4f), btVector3(0.4f, 0, -0.4f), btVector3(0, 0, 0.4f), btVector3(0, 0.7f, 0)})
            hull->addPoint(p, false);
          // The points were added with the bounds update switched off, so the bounds have to be
          // worked out once here.
          hull->recalcLocalAabb();
          hull->setMargin(0.01f);
          shape = Keep(std::move(hull));
          break;
        }
      }
      btQuaternion rotation;
      // The angles go in the order z, y, x: prop 3 is turned by 0, 21 and 30 degrees.
      rotation.setEulerZYX(0.0f, glm::radians(7.0f * static_cast<float>(i)),
                           glm::radians(10.0f * static_cast<float>(i)));
      Body(shape, 2.0f + static_cast<float>(i % 3),
           btTransform(rotation, btVector3(x, busy_scene::GroundY(x, z) + 2.0f + 0.3f * static_cast<float>(i % 4), z)));
    }
    Ragdoll(0.0f, 12.0f);
    Car(-20.0f, 0.0f);
  }

  // The world holds bare pointers to members that are destroyed before it, so it must let go of
  // them first. Joints leave before the bodies they refer to, and both loops run backwards because
  // each removal shrinks the list.
  ~RawScene() {
    for (int i = world.getNumConstraints() - 1; i >= 0; --i) world.removeConstraint(world.getConstraint(i));
    for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
      world.removeCollisionObject(world.getCollisionObjectArray()[i]);
  }

  void Step() {
    // A cycle of 200 steps, or 4 s: 140 steps forwards, then 60 backwards with less force.
    const float push = (step % 200) < 140 ? 900.0f : -400.0f;
    chassis->applyCentralForce(btVector3(push, 0.0f, 0.0f));
    chassis->applyTorque(btVector3(0.0f, 30.0f * std::sin(static_cast<float>(step) * 0.05f), 0.0f));
    // In Bullet a force does not wake a sleeping body, so without this the car could come to rest
    // and ignore the push.
    chassis->activate(true);
    ++step;
    // The trigger is placed by hand from the chassis pose before the step, so it trails the car by
    // one step.
    sensor.setWorldTransform(chassis->getWorldTransform() * sensorOffset);
    // With zero substeps Bullet advances by exactly the time given, once, without saving up or
    // interpolating time. It also clears the forces afterwards, which is why they are applied
    // again on each call.
    world.stepSimulation(STEP, 0, STEP);
  }

 private:
  // Takes ownership for the life of the scene. The returned pointer survives growth of the vector,
  // since only the owning pointers move.
  btCollisionShape* Keep(std::unique_ptr<btCollisionShape> shape) {
    shapes.push_back(std::move(shape));
    return shapes.back().get();
  }

  btRigidBody* Body(btCollisionShape* shape, float mass, const btTransform& pose) {
    btVector3 inertia;
    shape->calculateLocalInertia(mass, inertia);
    auto body = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
    // Without a motion state the body starts at the origin. Both poses are set before it joins the
    // world, which takes its first bounds from them.
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    // Bullet multiplies the spin by (1 - d)^dt in a step, so d is chosen to make that factor 1 -
    // 0.05 * STEP. Here that is 0.999 a step, which gives d = 1 - 0.999^50, about 0.049.
    body->setDamping(0.0f, 1.0f - std::pow(1.0f - 0.05f * STEP, 1.0f / STEP));
    body->setSleepingThresholds(0.1f, 0.1f);
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }

  // Frames as the joints build them: at an anchor of body a, the joint's x axis along `axis`.
  static btTransform Frame(const btVector3& anchor, const btVector3& axis) {
    btVector3 x = axis.normalized();
    // The helper must not be nearly parallel to the axis, or the subtraction below would leave
    // almost nothing to normalise. For an axis of (0, 1, 0) it is the x axis, giving y = (1, 0, 0)
    // and a third axis of (0, 0, -1).
    btVector3 helper = std::abs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(1, 0, 0);
    btVector3 y = (helper - x * x.dot(helper)).normalized();
    // The constructor reads row by row, so the three axes are spread out to end up as columns.
    btMatrix3x3 basis(x.x(), y.x(), x.cross(y).x(), x.y(), y.y(), x.cross(y).y(), x.z(), y.z(), x.cross(y).z());
    return btTransform(basis, anchor);
  }
  void Join(btTypedConstraint* joint) {
    // The flag turns off collisions between the two joined bodies, which lie close together or
    // overlap. The world does not own the joint; the list below does.
    world.addConstraint(joint, true);
    constraints.emplace_back(joint);
  }
  void Cone(btRigidBody* a, btRigidBody* b, const btVector3& anchor, const btVector3& axis, float swing, float twist) {
    const btTransform frameA = Frame(anchor, axis);
    // The same world frame seen from body b, so the joint starts without error in the current
    // pose. Both bodies must already be placed; the hinge below relies on this too.
    const btTransform frameB = b->getWorldTransform().inverse() * a->getWorldTransform() * frameA;
    auto* joint = new btConeTwistConstraint(*a, *b, frameA, frameB);
    joint->setLimit(glm::radians(swing), glm::radians(swing), glm::radians(twist), 1.0f, 0.3f, 1.0f);
    Join(joint);
  }
  btHingeConstraint* Hinge(btRigidBody* a, btRigidBody* b, const btVector3& anchor, const btVector3& axis) {
    // Bullet's hinge turns about its frame's z axis, while Frame puts the axis along x; a quarter
    // turn about y brings z onto it.
    const btTransform frameA = Frame(anchor, axis) * btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    const btTransform frameB = b->getWorldTransform().inverse() * a->getWorldTransform() * frameA;
    auto* joint = new btHingeConstraint(*a, *b, frameA, frameB);
    Join(joint);
    return joint;
  }

  // Eleven bodies and ten joints in a T-pose. Each joint names the outer body first, so its anchor
  // is in that body's space and the body must exist before it is joined.
  void Ragdoll(float x, float z) {
    const float y = busy_scene::GroundY(x, z) + 3.0f;
    auto at = [](float px, float py, float pz) {
      return btTransform(btQuaternion::getIdentity(), btVector3(px, py, pz));
    };
    btRigidBody* pelvis = Body(Keep(std::make_unique<btBoxShape>(btVector3(0.175f, 0.1f, 0.1f))), 8.0f, at(x, y, z));
    btRigidBody* spine =
        Body(Keep(std::make_unique<btBoxShape>(btVector3(0.175f, 0.225f, 0.1f))), 10.0f, at(x, y + 0.35f, z));
    Cone(spine, pelvis, btVector3(0, -0.22f, 0), btVector3(0, 1, 0), 20.0f, 15.0f);
    btRigidBody* head = Body(Keep(std::make_unique<btSphereShape>(0.12f)), 4.0f, at(x, y + 0.75f, z));
    Cone(head, spine, btVector3(0, -0.15f, 0), btVector3(0, 1, 0), 30.0f, 40.0f);
    for (float side : {-1.0f, 1.0f}) {
      btRigidBody* upper =
          Body(Keep(std::make_unique<btCapsuleShapeX>(0.06f, 0.18f)), 2.0f, at(x + side * 0.35f, y + 0.5f, z));
      // The shoulder sits at 0.35 - 0.17 = 0.18 m from the middle, just outside the spine box's
      // half width of 0.175 m.
      Cone(upper, spine, btVector3(-side * 0.17f, 0, 0), btVector3(side, 0, 0), 60.0f, 30.0f);
      btRigidBody* fore =
          Body(Keep(std::make_unique<btCapsuleShapeX>(0.05f, 0.2f)), 1.5f, at(x + side * 0.67f, y + 0.5f, z));
      // The arms point in opposite directions, so the limits are mirrored to let both elbows bend
      // towards the same side of the body.
      Hinge(fore, upper, btVector3(-side * 0.16f, 0, 0), btVector3(0, 1, 0))
          ->setLimit(glm::radians(side < 0 ? -90.0f : 0.0f), glm::radians(side < 0 ? 0.0f : 90.0f), 1.0f, 0.3f, 1.0f);
      btRigidBody* thigh =
          Body(Keep(std::make_unique<btCapsuleShape>(0.08f, 0.26f)), 6.0f, at(x + side * 0.1f, y - 0.3f, z));
      Cone(thigh, pelvis, btVector3(0, 0.22f, 0), btVector3(0, -1, 0), 45.0f, 20.0f);
      btRigidBody* shin =
          Body(Keep(std::make_unique<btCapsuleShape>(0.06f, 0.3f)), 4.0f, at(x + side * 0.1f, y - 0.75f, z));
      // The knee is straight at angle zero, and the range lets it bend one way only.
      Hinge(shin, thigh, btVector3(0, 0.22f, 0), btVector3(1, 0, 0))
          ->setLimit(glm::radians(-120.0f), 0.0f, 1.0f, 0.3f, 1.0f);
    }
  }

  void Car(float x, float z) {
    const float y = busy_scene::GroundY(x, z) + 1.5f;
    // The automatic centre of mass of the two boxes, as our layer finds it.
    const btVector3 com(-0.075f, 0.13125f, 0.0f);
    // Bullet takes a body's origin as its centre of mass, so the children shift by -com and the
    // body by +com, leaving the boxes in place. The centre weighs the boxes by volume, 0.6 and
    // 0.36: x = 0.36 * -0.2 / 0.96 = -0.075 and y = 0.36 * 0.35 / 0.96 = 0.13125.
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), -com),
                            Keep(std::make_unique<btBoxShape>(btVector3(1.0f, 0.15f, 0.5f))));
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-0.2f, 0.35f, 0.0f) - com),
                            Keep(std::make_unique<btBoxShape>(btVector3(0.5f, 0.2f, 0.45f))));
    chassis =
        Body(Keep(std::move(compound)), 120.0f, btTransform(btQuaternion::getIdentity(), btVector3(x, y, z) + com));
    // The trigger sits 0.3 m below the car's own origin; subtracting com turns that into the
    // chassis body's space.
    sensorOffset = btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.3f, 0.0f) - com);
    sensor.setCollisionShape(Keep(std::make_unique<btSphereShape>(0.6f)));
    // Kinematic because Step moves it by hand; without contact response it registers overlaps but
    // pushes nothing.
    sensor.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    sensor.forceActivationState(DISABLE_DEACTIVATION);
    // The trigger overlaps the chassis all the time, and that pair would be tested at every step
    // for nothing.
    sensor.setIgnoreCollisionCheck(chassis, true);
    sensor.setWorldTransform(chassis->getWorldTransform() * sensorOffset);
    world.addCollisionObject(&sensor);
    for (float side : {-1.0f, 1.0f}) {
      btRigidBody* wheel = Body(Keep(std::make_unique<btSphereShape>(0.35f)), 10.0f,
                                btTransform(btQuaternion::getIdentity(), btVector3(x + side * 0.9f, y - 0.3f, z)));
      // The motor's limit is an impulse per step, so a torque of 40 is multiplied by the step
      // time, giving 0.8.
      Hinge(wheel, chassis, btVector3(0, 0, 0), btVector3(0, 0, 1))
          ->enableAngularMotor(true, glm::radians(-360.0f), 40.0f * STEP);
    }
  }

  // Order matters from here on: the world is built from the four members before it and must be
  // destroyed before them. The heights likewise outlive the shapes, the shapes the bodies, and the
  // bodies the joints.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  std::vector<float> heights;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints;
  btCollisionObject terrain;
  btCollisionObject sensor;
  btTransform sensorOffset;
  btRigidBody* chassis = nullptr;
  int step = 0;
};

void BM_StepRawBullet(benchmark::State& state) {
  auto scene = std::make_unique<RawScene>();
  int steps = 0;
  for (auto _ : state) {
    if (steps == STRETCH) {
      state.PauseTiming();
      scene.reset();
      scene = std::make_unique<RawScene>();
      steps = 0;
      state.ResumeTiming();
    }
    scene->Step();
    ++steps;
  }
}
BENCHMARK(BM_StepRawBullet)->Unit(benchmark::kMicrosecond);

// Both, step for step in turns, so that a loaded machine slows both alike: the ratio of the summed times.
void BM_LayerOverRawBullet(benchmark::State& state) {
  auto layer = std::make_unique<LayerScene>();
  auto raw = std::make_unique<RawScene>();
  int steps = 0;
  double layerSeconds = 0.0;
  double rawSeconds = 0.0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    if (steps == STRETCH) {
      state.PauseTiming();
      layer.reset();
      raw.reset();
      layer = std::make_unique<LayerScene>();
      raw = std::make_unique<RawScene>();
      steps = 0;
      state.ResumeTiming();
    }
    const auto start = Clock::now();
    raw->Step();
    // One reading ends the raw step and starts the layer's, so no time falls between the two.
    const auto middle = Clock::now();
    layer->Step();
    const auto end = Clock::now();
    rawSeconds += std::chrono::duration<double>(middle - start).count();
    layerSeconds += std::chrono::duration<double>(end - middle).count();
    ++steps;
  }
  // A value of 1.2 means the layer's steps took 20 percent longer than Bullet alone. The time
  // reported for the benchmark itself covers both steps.
  state.counters["layer/raw"] = rawSeconds > 0.0 ? layerSeconds / rawSeconds : 0.0;
}
BENCHMARK(BM_LayerOverRawBullet)->Unit(benchmark::kMicrosecond);

// A terrain chunk's collider as the world streams it in: a new component given its 129 × 129 grid, built and
// placed in the physics world.
void BM_HeightFieldCreation(benchmark::State& state) {
  engine::LogCapture log;
  engine::Engine engine;
  auto& physics = engine.AddSystem<engine::PhysicsSystem>();
  const std::vector<float> heights = busy_scene::TerrainHeights();
  engine::Scene& scene = engine.Scenes().ActiveScene();
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneObject& chunk = scene.CreateObject("Chunk");
    chunk.GetTransform().SetPosition(engine::Vector3(-100.0f, -5.0f, -100.0f));
    // Copied while the clock is stopped, so the timed part only moves the vector into the
    // collider.
    std::vector<float> samples = heights;  // the worker's grid, handed over
    state.ResumeTiming();
    auto& field = chunk.AddComponent<engine::HeightFieldCollider>();
    field.SetHeights(busy_scene::TERRAIN_RESOLUTION, engine::Vector3(200.0f, 10.0f, 200.0f), std::move(samples));
    // Kept inside the timed part, so the cost includes placing the collider in the world and not
    // just handing over the samples.
    physics.Flush();
    state.PauseTiming();
    // Removing the chunk each time keeps the scene from growing, so later iterations measure the
    // same work as the first.
    engine.DestroyImmediate(chunk);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeightFieldCreation)->Unit(benchmark::kMicrosecond);

}  // namespace
