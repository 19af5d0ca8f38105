/*
 * Checks that physics components written as JSON reach a live object with their values intact and
 * then behave accordingly. The fixture registers the physics types, Load turns the text into a
 * prefab held by the fixture's registry, and the test instantiates it, reads the fields back and
 * steps the simulation until the box has landed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_tests {
namespace {

using engine::Vector3;

class PhysicsContentTest : public PhysicsFixture {
 protected:
  // Registration comes before any Load, so the component names in the JSON can be resolved to
  // types.
  PhysicsContentTest() { engine::RegisterPhysicsTypes(); }

  const engine::Prefab& Load(const std::string& text) {
    const engine::LoadResult result = registry.LoadFiles({{"prefabs/Crate.json", "content/prefabs/Crate.json", text}});
    // EXPECT is used because ASSERT needs a function returning void. The empty check keeps front()
    // off an empty list.
    EXPECT_TRUE(result.ok) << (result.errors.empty() ? std::string() : result.errors.front());
    return *registry.Find<engine::Prefab>("prefabs/Crate");
  }

  engine::AssetRegistry registry;
};

TEST_F(PhysicsContentTest, AnAuthoredBodyKeepsItsValuesInEveryCopyAndFallsOntoTheGround) {
  const engine::Prefab& prefab = Load(R"({"prefab": {"name": "Crate", "components": [
      {"type": "RigidBody", "fields": {"mass": 3, "angularDrag": 2, "collisionDetectionMode": "Continuous"}},
      {"type": "BoxCollider", "fields": {"size": [1, 0.5, 1], "material": {"friction": 0, "frictionCombine": "Minimum"}}}],
    "children": [
      {"name": "Sensor", "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 0.8, "center": [0, 0.2, 0]}}]},
      {"name": "Handle", "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.1, "height": 0.6, "direction": "X"}}]}]}})");
  Ground(0.0f);
  engine::SceneObject* copy = engine::Instantiate(prefab, Vector3(0.0f, 2.0f, 0.0f), engine::Quaternion(1, 0, 0, 0));
  ASSERT_NE(copy, nullptr);
  auto* body = copy->GetComponent<engine::RigidBody>();
  auto* box = copy->GetComponent<engine::BoxCollider>();
  ASSERT_NE(body, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(body->Mass(), 3.0f);
  EXPECT_FLOAT_EQ(body->AngularDrag(), 2.0f);
  EXPECT_EQ(body->GetCollisionDetectionMode(), engine::CollisionDetectionMode::Continuous);
  EXPECT_EQ(box->Size(), Vector3(1.0f, 0.5f, 1.0f));
  EXPECT_EQ(box->Material().friction, 0.0f);
  EXPECT_EQ(box->Material().frictionCombine, engine::PhysicMaterialCombine::Minimum);
  // The children are looked up by their authored names, so this also checks that the hierarchy was
  // copied.
  auto* sensor = copy->GetTransform().Find("Sensor")->GetSceneObject().GetComponent<engine::SphereCollider>();
  EXPECT_TRUE(sensor->IsTrigger());
  EXPECT_FLOAT_EQ(sensor->Radius(), 0.8f);
  EXPECT_EQ(sensor->Center(), Vector3(0.0f, 0.2f, 0.0f));
  auto* handle = copy->GetTransform().Find("Handle")->GetSceneObject().GetComponent<engine::CapsuleCollider>();
  EXPECT_EQ(handle->Direction(), engine::CapsuleDirection::X);

  // The sensor's sphere reaches 0.8 - 0.2 = 0.6 below the origin. If it were solid, the crate
  // would rest near 0.6 instead of at half its 0.5 height, far beyond the 0.05 tolerance.
  StepPhysics(100);
  // The box rests on the ground: its half height above it, the trigger never holding it up.
  EXPECT_NEAR(copy->GetTransform().Position().y, 0.25f, 0.05f);
}

}  // namespace
}  // namespace physics_tests
