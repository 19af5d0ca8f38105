#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_tests {
namespace {

using engine::Vector3;

class HeightFieldEdgeTest : public PhysicsFixture {};

// A wheel sliding fast over a plain slope of triangles must ride it like a plane: without the edge correction
// every triangle edge it crosses kicks it up.
TEST_F(HeightFieldEdgeTest, ASphereSlidesOverTriangleEdgesWithoutHopping) {
  constexpr int RES = 65;
  const Vector3 size(200.0f, 40.0f, 40.0f);
  std::vector<float> heights(RES * RES);
  // Falling 0.25 m per metre along x, with a cross slope, so the triangles are not all in one plane with the
  // grid's axes.
  for (int j = 0; j < RES; ++j)
    for (int i = 0; i < RES; ++i)
      heights[static_cast<size_t>(j) * RES + i] =
          (50.0f - 0.25f * size.x * i / (RES - 1) + 0.1f * size.z * j / (RES - 1)) / size.y;
  engine::SceneObject& ground = Create("Ground");
  ground.GetTransform().SetPosition(Vector3(-20.0f, -5.0f, 30.0f));
  ground.AddComponent<engine::HeightFieldCollider>().SetHeights(RES, size, heights);

  engine::SceneObject& wheel = Create("Wheel");
  const auto surface = [&](float x, float z) { return -5.0f + 50.0f - 0.25f * (x + 20.0f) + 0.1f * (z - 30.0f); };
  wheel.GetTransform().SetPosition(Vector3(0.0f, surface(0.0f, 50.0f) + 0.35f, 50.0f));
  auto& shape = wheel.AddComponent<engine::SphereCollider>();
  shape.SetRadius(0.34f);
  engine::PhysicMaterial ice;
  ice.friction = 0.0f;
  ice.frictionCombine = engine::PhysicMaterialCombine::Minimum;
  shape.SetMaterial(ice);
  auto& body = wheel.AddComponent<engine::RigidBody>();
  body.SetConstraints(engine::FREEZE_POSITION_Z | engine::FREEZE_ROTATION);
  body.SetVelocity(Vector3(15.0f, -3.75f, 0.0f));

  float worstLift = 0.0f;
  for (int step = 0; step < 200; ++step) {
    StepPhysics(1);
    const Vector3 position = wheel.GetTransform().Position();
    if (position.x > 150.0f) break;
    if (step > 10) worstLift = std::max(worstLift, position.y - 0.34f - surface(position.x, position.z));
  }
  EXPECT_GT(wheel.GetTransform().Position().x, 40.0f);
  EXPECT_LT(worstLift, 0.02f) << "it left the surface";
}

}  // namespace
}  // namespace physics_tests
