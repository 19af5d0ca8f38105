/*
 * Build fills a scene with terrain, props, a ragdoll and a car, and returns raw pointers to what a
 * caller needs later. Each builder asks GroundY for the height below its spot and adds its bodies
 * through AddBody, which records them in creation order. While the engine steps, Driver pushes the
 * car; afterwards StateHash folds the recorded poses into one number. No clock or random source
 * feeds the scene, so a run is set by the constants, the driver strength and the steps taken. The
 * pointers hold only while the scene's objects live.
 */
#pragma once
// The busy scene of the determinism test and the step benchmark: a ragdoll of 11 bodies, 30 props and a
// wheeled body on a 129 × 129 height field, with a driver that pushes the car by a fixed input pattern.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace busy_scene {

// Samples per side, not cells: 128 cells of 200 / 128 = 1.5625 units each.
constexpr int TERRAIN_RESOLUTION = 129;
constexpr float TERRAIN_SIZE = 200.0f;
constexpr float TERRAIN_HEIGHT = 10.0f;
constexpr int PROP_COUNT = 30;

// Normalised hills: rows along z, as the height field takes them.
inline std::vector<float> TerrainHeights() {
  std::vector<float> heights(static_cast<size_t>(TERRAIN_RESOLUTION * TERRAIN_RESOLUTION));
  for (int j = 0; j < TERRAIN_RESOLUTION; ++j) {
    for (int i = 0; i < TERRAIN_RESOLUTION; ++i) {
      const float x = static_cast<float>(i) / (TERRAIN_RESOLUTION - 1);
      const float z = static_cast<float>(j) / (TERRAIN_RESOLUTION - 1);
      // x runs fastest, one row per z. The value stays between 0.5 - 0.25 - 0.2 = 0.05 and 0.5 +
      // 0.25 = 0.75, so it never leaves the 0 to 1 range that TERRAIN_HEIGHT scales.
      heights[static_cast<size_t>(j) * TERRAIN_RESOLUTION + i] =
          0.5f + 0.25f * std::sin(x * 12.0f) * std::cos(z * 9.0f) - 0.2f * x;
    }
  }
  return heights;
}

// The terrain's height (world y) at world x, z, for placing things above it.
inline float GroundY(float x, float z) {
  // Evaluates the formula of TerrainHeights directly instead of reading its samples, so the two
  // must change together, and so must the half-size shift and the -5 with the terrain position in
  // Build. At x = z = 0, u = v = 0.5 and the result is about -5 + 10 * 0.415 = -0.85.
  const float u = (x + 0.5f * TERRAIN_SIZE) / TERRAIN_SIZE;
  const float v = (z + 0.5f * TERRAIN_SIZE) / TERRAIN_SIZE;
  return -5.0f + TERRAIN_HEIGHT * (0.5f + 0.25f * std::sin(u * 12.0f) * std::cos(v * 9.0f) - 0.2f * u);
}

// Pushes the car forward and back in a fixed pattern; `strength` is the input.
class Driver : public engine::Behaviour {
 public:
  // Must be set before the first FixedUpdate, which dereferences it; Car does this right after
  // adding the component.
  engine::RigidBody* car = nullptr;
  float strength = 1.0f;
  int step = 0;
  void FixedUpdate() override {
    // At strength 1 a cycle of 200 steps has 140 at 900 and 60 at -400, on average (126000 -
    // 24000) / 200 = 510 forward. Counting steps instead of time keeps the pattern independent of
    // the clock.
    const float push = (step % 200) < 140 ? 900.0f : -400.0f;
    car->AddForce(engine::Vector3(push * strength, 0.0f, 0.0f));
    // The turning torque ignores strength. It repeats about every 2π / 0.05 ≈ 126 steps, so it
    // shifts against the 200-step push.
    car->AddTorque(engine::Vector3(0.0f, 30.0f * std::sin(static_cast<float>(step) * 0.05f), 0.0f));
    ++step;
  }
};

struct Handles {
  // Build yields 30 props, 11 ragdoll bodies, then the chassis and two wheels, 44 in all. Moving
  // an AddBody call changes the hash even where the motion stays the same.
  std::vector<engine::RigidBody*> bodies;  // in a fixed order, for the hash
  Driver* driver = nullptr;
};

inline engine::RigidBody& AddBody(engine::SceneObject& object, float mass, Handles& handles) {
  auto& body = object.AddComponent<engine::RigidBody>();
  body.SetMass(mass);
  handles.bodies.push_back(&body);
  return body;
}

// Takes a world position even for a nested bone, so Ragdoll can measure every offset from the
// pelvis instead of from the parent.
inline engine::SceneObject& Bone(engine::Scene& scene, const char* name, engine::SceneObject* parent,
                                 const engine::Vector3& worldPosition) {
  engine::SceneObject& bone = scene.CreateObject(name, parent);
  bone.GetTransform().SetPosition(worldPosition);
  return bone;
}

inline void Capsule(engine::SceneObject& object, float radius, float height, engine::CapsuleDirection direction) {
  auto& capsule = object.AddComponent<engine::CapsuleCollider>();
  capsule.radius = radius;
  capsule.height = height;
  capsule.direction = direction;
}

// The single swing value fills both swing limits, so the joint opens equally far in both
// directions; twist about the axis is limited separately.
inline engine::ConfigurableJoint& Ball(engine::SceneObject& object, engine::RigidBody& parent,
                                       const engine::Vector3& anchor, const engine::Vector3& axis, float swing,
                                       float twist) {
  auto& joint = object.AddComponent<engine::ConfigurableJoint>();
  joint.connectedBody = &parent;
  joint.anchor = anchor;
  joint.axis = axis;
  joint.swing1Limit = swing;
  joint.swing2Limit = swing;
  joint.twistLimit = twist;
  return joint;
}

inline engine::HingeJoint& Knee(engine::SceneObject& object, engine::RigidBody& parent, const engine::Vector3& anchor,
                                float low, float high) {
  auto& joint = object.AddComponent<engine::HingeJoint>();
  joint.connectedBody = &parent;
  joint.anchor = anchor;
  joint.axis = engine::Vector3(1.0f, 0.0f, 0.0f);
  joint.useLimits = true;
  joint.limits = {low, high};
  return joint;
}

// A ragdoll of nested bones (as a character's skeleton is) dropped at x, z.
inline void Ragdoll(engine::Scene& scene, float x, float z, Handles& handles) {
  using engine::CapsuleDirection;
  using engine::Vector3;
  const float y = GroundY(x, z) + 3.0f;
  engine::SceneObject& pelvis = Bone(scene, "Pelvis", nullptr, Vector3(x, y, z));
  pelvis.AddComponent<engine::BoxCollider>().size = Vector3(0.35f, 0.2f, 0.2f);
  engine::RigidBody& pelvisBody = AddBody(pelvis, 8.0f, handles);

  engine::SceneObject& spine = Bone(scene, "Spine", &pelvis, Vector3(x, y + 0.35f, z));
  spine.AddComponent<engine::BoxCollider>().size = Vector3(0.35f, 0.45f, 0.2f);
  engine::RigidBody& spineBody = AddBody(spine, 10.0f, handles);
  Ball(spine, pelvisBody, Vector3(0.0f, -0.22f, 0.0f), Vector3(0, 1, 0), 20.0f, 15.0f);

  engine::SceneObject& head = Bone(scene, "Head", &spine, Vector3(x, y + 0.75f, z));
  head.AddComponent<engine::SphereCollider>().radius = 0.12f;
  engine::RigidBody& headBody = AddBody(head, 4.0f, handles);
  (void)headBody;
  Ball(head, spineBody, Vector3(0.0f, -0.15f, 0.0f), Vector3(0, 1, 0), 30.0f, 40.0f);

  // Left comes before right, and within a side the arm before the leg, which fixes their places in
  // the hash order. Multiplying by side mirrors the x offsets.
  for (float side : {-1.0f, 1.0f}) {
    engine::SceneObject& upper =
        Bone(scene, side < 0 ? "UpperArm.L" : "UpperArm.R", &spine, Vector3(x + side * 0.35f, y + 0.5f, z));
    Capsule(upper, 0.06f, 0.3f, CapsuleDirection::X);
    engine::RigidBody& upperBody = AddBody(upper, 2.0f, handles);
    Ball(upper, spineBody, Vector3(-side * 0.17f, 0.0f, 0.0f), Vector3(side, 0, 0), 60.0f, 30.0f);
    engine::SceneObject& fore =
        Bone(scene, side < 0 ? "Forearm.L" : "Forearm.R", &upper, Vector3(x + side * 0.67f, y + 0.5f, z));
    Capsule(fore, 0.05f, 0.3f, CapsuleDirection::X);
    AddBody(fore, 1.5f, handles);
    auto& elbow = fore.AddComponent<engine::HingeJoint>();
    elbow.connectedBody = &upperBody;
    // Puts the elbow 0.67 - 0.16 = 0.51 out from the spine, between the upper arm's centre at 0.35
    // and the forearm's at 0.67.
    elbow.anchor = Vector3(-side * 0.16f, 0.0f, 0.0f);
    elbow.axis = Vector3(0.0f, 1.0f, 0.0f);
    elbow.useLimits = true;
    // Both elbows turn about the same +y axis, so the ranges are mirrored: -90 to 0 on the left, 0
    // to 90 on the right.
    elbow.limits = {side < 0 ? -90.0f : 0.0f, side < 0 ? 0.0f : 90.0f};

    engine::SceneObject& thigh =
        Bone(scene, side < 0 ? "Thigh.L" : "Thigh.R", &pelvis, Vector3(x + side * 0.1f, y - 0.3f, z));
    Capsule(thigh, 0.08f, 0.42f, CapsuleDirection::Y);
    engine::RigidBody& thighBody = AddBody(thigh, 6.0f, handles);
    Ball(thigh, pelvisBody, Vector3(0.0f, 0.22f, 0.0f), Vector3(0, -1, 0), 45.0f, 20.0f);
    engine::SceneObject& shin =
        Bone(scene, side < 0 ? "Shin.L" : "Shin.R", &thigh, Vector3(x + side * 0.1f, y - 0.75f, z));
    Capsule(shin, 0.06f, 0.42f, CapsuleDirection::Y);
    AddBody(shin, 4.0f, handles);
    // Zero is the straight leg the ragdoll starts with, so the knee can bend one way only.
    Knee(shin, thighBody, Vector3(0.0f, 0.22f, 0.0f), -120.0f, 0.0f);
  }
}

// A chassis of two boxes (one on a child) on two wheel bodies with motor hinges, and a ground sensor.
inline void Car(engine::Scene& scene, float x, float z, Handles& handles) {
  using engine::Vector3;
  // The wheels' lowest points are 0.3 + 0.35 = 0.65 below this, so the car starts about 0.85 above
  // the ground under its centre.
  const float y = GroundY(x, z) + 1.5f;
  engine::SceneObject& chassis = scene.CreateObject("Car");
  chassis.GetTransform().SetPosition(Vector3(x, y, z));
  chassis.AddComponent<engine::BoxCollider>().size = Vector3(2.0f, 0.3f, 1.0f);
  engine::SceneObject& cabin = scene.CreateObject("Cabin", &chassis);
  cabin.GetTransform().SetLocalPosition(Vector3(-0.2f, 0.35f, 0.0f));
  cabin.AddComponent<engine::BoxCollider>().size = Vector3(1.0f, 0.4f, 0.9f);
  engine::SceneObject& sensor = scene.CreateObject("Sensor", &chassis);
  // Reaches 0.3 + 0.6 = 0.9 below the chassis centre, 0.25 lower than the wheels, so it can
  // overlap ground the wheels merely touch. Being a trigger, it carries no load.
  sensor.GetTransform().SetLocalPosition(Vector3(0.0f, -0.3f, 0.0f));
  auto& sensorShape = sensor.AddComponent<engine::SphereCollider>();
  sensorShape.radius = 0.6f;
  sensorShape.isTrigger = true;
  engine::RigidBody& chassisBody = AddBody(chassis, 120.0f, handles);
  for (float side : {-1.0f, 1.0f}) {
    // The wheels are root objects, not children of the chassis: only the hinges tie them to it,
    // and each moves as its own body.
    engine::SceneObject& wheel = scene.CreateObject(side < 0 ? "RearWheel" : "FrontWheel");
    wheel.GetTransform().SetPosition(Vector3(x + side * 0.9f, y - 0.3f, z));
    wheel.AddComponent<engine::SphereCollider>().radius = 0.35f;
    AddBody(wheel, 10.0f, handles);
    auto& axle = wheel.AddComponent<engine::HingeJoint>();
    axle.connectedBody = &chassisBody;
    axle.axis = Vector3(0.0f, 0.0f, 1.0f);
    axle.useMotor = true;
    axle.motor = {-360.0f, 40.0f};
  }
  auto& driver = chassis.AddComponent<Driver>();
  driver.car = &chassisBody;
  handles.driver = &driver;
}

inline Handles Build(engine::Scene& scene, float driverStrength = 1.0f) {
  using engine::Vector3;
  Handles handles;
  engine::SceneObject& terrain = scene.CreateObject("Terrain");
  terrain.GetTransform().SetPosition(Vector3(-0.5f * TERRAIN_SIZE, -5.0f, -0.5f * TERRAIN_SIZE));
  auto& field = terrain.AddComponent<engine::HeightFieldCollider>();
  field.SetHeights(TERRAIN_RESOLUTION, Vector3(TERRAIN_SIZE, TERRAIN_HEIGHT, TERRAIN_SIZE), TerrainHeights());

  for (int i = 0; i < PROP_COUNT; ++i) {
    // Six columns by five rows, 4 apart. Prop 7 is in column 1, row 1, at x = -8, z = -4; 7 % 4 =
    // 3 starts it 2.9 above the ground as a mesh, and 7 % 3 = 1 gives it mass 3.
    const int column = i % 6;
    const int row = i / 6;
    const float x = -12.0f + 4.0f * static_cast<float>(column);
    const float z = -8.0f + 4.0f * static_cast<float>(row);
    engine::SceneObject& prop = scene.CreateObject("Prop" + std::to_string(i));
    prop.GetTransform().SetPosition(Vector3(x, GroundY(x, z) + 2.0f + 0.3f * static_cast<float>(i % 4), z));
    prop.GetTransform().SetEulerAngles(Vector3(10.0f * static_cast<float>(i), 7.0f * static_cast<float>(i), 0.0f));
    switch (i % 4) {
      case 0: prop.AddComponent<engine::BoxCollider>().size = Vector3(0.8f, 0.6f, 0.5f); break;
      case 1: prop.AddComponent<engine::SphereCollider>().radius = 0.4f; break;
      case 2: prop.AddComponent<engine::CapsuleCollider>(); break;
      default:
        // Four points span a tetrahedron whose base lies in the object's own y = 0 plane.
        prop.AddComponent<engine::MeshCollider>().points = {Vector3(-0.4f, 0, -0.4f), Vector3(0.4f, 0, -0.4f),
                                                            Vector3(0, 0, 0.4f), Vector3(0, 0.7f, 0)};
        break;
    }
    AddBody(prop, 2.0f + static_cast<float>(i % 3), handles);
  }
  // Both spots lie outside the prop grid, which covers x from -12 to 8 and z from -8 to 8. The
  // car's forward push points along the row at z = 0.
  Ragdoll(scene, 0.0f, 12.0f, handles);
  Car(scene, -20.0f, 0.0f, handles);
  // Works only after Car, which fills in handles.driver.
  handles.driver->strength = driverStrength;
  return handles;
}

// FNV-1a over the exact bits of every body's position and rotation.
inline uint64_t StateHash(const Handles& handles) {
  uint64_t hash = 1469598103934665603ull;
  // Shifting takes the lowest byte first whatever the machine's byte order. Since bits are
  // compared, not values, 0.0 and -0.0 hash differently.
  auto mix = [&](float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int b = 0; b < 4; ++b) {
      hash ^= (bits >> (8 * b)) & 0xffu;
      hash *= 1099511628211ull;
    }
  };
  // Seven floats per body make 28 bytes, 1232 for 44 bodies. Velocities are left out, so a
  // difference in them shows only once it has moved something.
  for (const engine::RigidBody* body : handles.bodies) {
    const engine::Vector3 p = body->GetTransform().Position();
    const engine::Quaternion q = body->GetTransform().Rotation();
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(v);
  }
  return hash;
}

}  // namespace busy_scene
