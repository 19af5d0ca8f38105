/*
 * Checks the questions the game asks of the physics world: raycasts, overlap tests, debug lines,
 * and the layers and masks that filter them. Each test builds its scene with the fixture's
 * helpers, queries it through the static functions of Physics, and compares names and distances
 * worked out by hand from the geometry. The raycast and overlap tests query before any step has
 * run, so colliders must be found as soon as they are set up; the matrix and contact checks need
 * steps first. Layer names and the matrix are shared by the whole process, so changes made here
 * last until the fixture's TearDown resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_tests {
namespace {
using engine::Physics;
using engine::PhysicsLayers;
using engine::QueryTriggerInteraction;
using engine::Vector3;

class PhysicsQueryTest : public PhysicsFixture {
 protected:
  // A static slab on a layer, its top at y.
  engine::SceneObject& Slab(const std::string& name, int layer, float y, bool trigger = false) {
    engine::SceneObject& slab = Create(name);
    slab.SetLayer(layer);
    // The position is the slab's centre, so half its 0.5 m thickness comes off: a top at 8 puts
    // the centre at 7.75.
    slab.GetTransform().SetPosition(Vector3(0.0f, y - 0.25f, 0.0f));
    auto& box = slab.AddComponent<engine::BoxCollider>();
    box.SetSize(Vector3(4.0f, 0.5f, 4.0f));
    box.SetIsTrigger(trigger);
    return slab;
  }
};

TEST_F(PhysicsQueryTest, LayerNamesAndMasks) {
  EXPECT_EQ(PhysicsLayers::NameToLayer("Default"), 0);
  for (const char* name : {"UI", "Poster", "Mimbel", "Cat"}) EXPECT_GT(PhysicsLayers::NameToLayer(name), 0) << name;
  EXPECT_EQ(PhysicsLayers::NameToLayer("Nope"), -1);
  EXPECT_TRUE(PhysicsLayers::SetLayerName(9, "Ground"));
  EXPECT_EQ(PhysicsLayers::LayerToName(9), "Ground");
  // Each layer gives the bit of its index: layers 0 and 9 make 1 | 512 = 513.
  EXPECT_EQ(PhysicsLayers::GetMask({"Default", "Ground"}), (1u << 0) | (1u << 9));
  // A name belongs to one layer at a time, so claiming it for a second one is refused and logged.
  EXPECT_FALSE(PhysicsLayers::SetLayerName(10, "Ground"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Physics layer name 'Ground' is already used by layer 9"));
  // An unknown name adds no bit and only warns, leaving an empty mask when it was the sole name.
  EXPECT_EQ(PhysicsLayers::GetMask({"Missing"}), 0u);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "Physics layer 'Missing' doesn't exist and is left out of the mask"));
}

TEST_F(PhysicsQueryTest, RaycastsSeeOnlyTheLayersOfTheirMask) {
  // From the top down: a trigger on "Poster", then "Cat", "UI" and "Default".
  Slab("PosterTrigger", PhysicsLayers::POSTER, 8.0f, true);
  Slab("Cat", PhysicsLayers::CAT, 6.0f);
  Slab("UI", PhysicsLayers::UI, 4.0f);
  Slab("Default", PhysicsLayers::DEFAULT, 2.0f);
  struct Case {
    std::vector<std::string_view> layers;
    QueryTriggerInteraction triggers;
    const char* expected;  // nearest hit, or "" for none
    float distance;
  };
  // The rays start at y = 10, so each distance is 10 minus the slab's top: 10 - 2 = 8 for
  // "Default". "Mimbel" is a real layer with no slab on it, so its mask is not empty and still
  // finds nothing.
  const Case cases[] = {
      {{"Default"}, QueryTriggerInteraction::Collide, "Default", 8.0f},
      {{"UI"}, QueryTriggerInteraction::Collide, "UI", 6.0f},
      {{"Cat", "Default"}, QueryTriggerInteraction::Collide, "Cat", 4.0f},
      {{"Poster", "UI"}, QueryTriggerInteraction::Collide, "PosterTrigger", 2.0f},
      {{"Poster", "UI"}, QueryTriggerInteraction::Ignore, "UI", 6.0f},
      {{"Poster"}, QueryTriggerInteraction::Ignore, "", 0.0f},
      {{"Mimbel"}, QueryTriggerInteraction::Collide, "", 0.0f},
  };
  for (const Case& c : cases) {
    uint32_t mask = 0;
    for (std::string_view name : c.layers) mask |= PhysicsLayers::MaskOf(PhysicsLayers::NameToLayer(name));
    engine::RaycastHit hit;
    // The direction is 2 long on purpose: distances must still come out in metres, 8 for "Default"
    // and not 4.
    const bool found = Physics::Raycast(Vector3(0.5f, 10.0f, 0.5f), Vector3(0.0f, -2.0f, 0.0f), hit,
                                        Physics::INFINITE_DISTANCE, mask, c.triggers);
    SCOPED_TRACE(c.expected);
    ASSERT_EQ(found, std::string(c.expected) != "");
    if (!found) continue;
    EXPECT_EQ(hit.collider->GetSceneObject().Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.y, 10.0f - c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    // The slabs have a collider but no rigid body.
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
  // A limited ray stops short; RaycastAll lists every slab on the way, nearest first.
  EXPECT_FALSE(Physics::Raycast(Vector3(0.5f, 10.0f, 0.5f), Vector3(0, -1, 0), 1.9f));
  std::vector<std::string> names;
  // With the default arguments the trigger is listed too.
  for (const engine::RaycastHit& hit : Physics::RaycastAll(Vector3(0.5f, 10.0f, 0.5f), Vector3(0, -1, 0)))
    names.push_back(hit.collider->GetSceneObject().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"PosterTrigger", "Cat", "UI", "Default"}));
}

TEST_F(PhysicsQueryTest, TheCollisionMatrixKeepsLayersApart) {
  const int ghosts = 9;
  PhysicsLayers::SetLayerName(ghosts, "Ghosts");
  PhysicsLayers::IgnoreLayerCollision(ghosts, PhysicsLayers::DEFAULT);
  Ground();
  engine::RigidBody& ghost = Box("Ghost", Vector3(0.0f, 2.0f, 0.0f));
  ghost.GetSceneObject().SetLayer(ghosts);
  engine::RigidBody& solid = Box("Solid", Vector3(3.0f, 2.0f, 0.0f));
  StepPhysics(60);
  // The ground reaches from -1 to 0, so a centre below -1 has gone right through it.
  EXPECT_LT(ghost.GetTransform().Position().y, -1.0f);
  EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.01f);
  // Changing the matrix at run time applies to bodies already in the world.
  PhysicsLayers::IgnoreLayerCollision(ghosts, PhysicsLayers::DEFAULT, false);
  // The resting box joins the other's layer, so both now depend on the changed pair to be held up.
  solid.GetSceneObject().SetLayer(ghosts);
  ghost.SetPosition(Vector3(0.0f, 2.0f, 0.0f));
  // Clears the speed gathered in the first fall, so that the second drop starts from rest.
  ghost.SetVelocity(Vector3(0.0f));
  StepPhysics(60);
  EXPECT_NEAR(ghost.GetTransform().Position().y, 0.5f, 0.01f);
  EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.01f);
}

TEST_F(PhysicsQueryTest, UnboundedRaysHitTheTerrainPrecisely) {
  // A 129 × 129 field over 300 m, heights 0..40 m in a smooth bowl.
  engine::SceneObject& terrain = Create("Terrain");
  // The object sits at the field's low corner, which centres the 300 m field on the origin and
  // puts its lowest ground at y = -20.
  terrain.GetTransform().SetPosition(Vector3(-150.0f, -20.0f, -150.0f));
  auto& field = terrain.AddComponent<engine::HeightFieldCollider>();
  constexpr int RES = 129;
  std::vector<float> heights(RES * RES);
  for (int j = 0; j < RES; ++j) {
    for (int i = 0; i < RES; ++i) {
      const float u = static_cast<float>(i) / (RES - 1) - 0.5f;
      const float v = static_cast<float>(j) / (RES - 1) - 0.5f;
      // Samples are fractions of the full height: 0 in the middle, and 2 * (0.25 + 0.25) = 1 in
      // the corners, where u and v are ±0.5.
      heights[static_cast<size_t>(j) * RES + i] = 2.0f * (u * u + v * v);
    }
  }
  ASSERT_TRUE(field.SetHeights(RES, Vector3(300.0f, 40.0f, 300.0f), heights));
  for (const Vector3& probe :
       {Vector3(0.0f, 0.0f, 0.0f), Vector3(37.3f, 0.0f, -81.9f), Vector3(-120.0f, 0.0f, 140.0f)}) {
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(probe.x, 1000.0f, probe.z), Vector3(0, -1, 0), hit));
    // SampleHeight counts from the field's corner and knows nothing of the object's height, hence
    // + 150 and - 20. The probe at the origin samples (150, 150), the bottom of the bowl, and
    // expects -20.
    const float expected = -20.0f + field.SampleHeight(probe.x + 150.0f, probe.z + 150.0f);
    EXPECT_NEAR(hit.point.y, expected, 2e-3f) << probe.x << ", " << probe.z;
    EXPECT_EQ(hit.collider, &field);
  }
}

TEST_F(PhysicsQueryTest, OverlapQueriesFindTheCollidersInside) {
  Ground();
  Box("Near", Vector3(1.0f, 0.5f, 0.0f));
  engine::SceneObject& pill = Create("Pill");
  pill.GetTransform().SetPosition(Vector3(-1.0f, 1.0f, 0.0f));
  pill.AddComponent<engine::CapsuleCollider>();
  engine::SceneObject& hull = Create("Hull");
  hull.GetTransform().SetPosition(Vector3(10.0f, 1.0f, 0.0f));
  hull.AddComponent<engine::MeshCollider>().SetPoints(
      {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(0, 0, 1), Vector3(1, 1, 1)});
  auto names = [](const std::vector<engine::Collider*>& found) {
    std::vector<std::string> result;
    result.reserve(found.size());
    for (const engine::Collider* collider : found) result.push_back(collider->GetSceneObject().Name());
    // Sorted because the order of overlap results is not part of what is checked.
    std::sort(result.begin(), result.end());
    return result;
  };
  // The sphere's lowest point is at 1 - 0.8 = 0.2, clear of the ground's top at 0, so Ground is
  // not in the list.
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0.0f, 1.0f, 0.0f), 0.8f)), (std::vector<std::string>{"Near", "Pill"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vector3(0.0f, 1.0f, 0.0f), 0.8f, PhysicsLayers::MaskOf(PhysicsLayers::UI))),
            std::vector<std::string>{});
  // In the hull's own space the box is around (0.5, 0.5, 0.5) and touches no face, so this passes
  // only if the hull counts as solid.
  EXPECT_EQ(names(Physics::OverlapBox(Vector3(10.5f, 1.5f, 0.5f), Vector3(0.1f))), std::vector<std::string>{"Hull"});
  // The box is wholly under the surface, where only the ground's own volume is.
  EXPECT_EQ(names(Physics::OverlapBox(Vector3(0.0f, -0.2f, 0.0f), Vector3(0.1f))), std::vector<std::string>{"Ground"});
}

TEST_F(PhysicsQueryTest, DebugViewOutlinesCollidersAndContacts) {
  Ground();
  Box("Box", Vector3(0.0f, 0.5f, 0.0f));
  // Contacts come out of the simulation, so the contact lines below need steps to have run.
  StepPhysics(2);
  std::vector<engine::DebugLine> outlines;
  Physics::CollectDebugLines(outlines, engine::DEBUG_DRAW_COLLIDERS);
  // Two boxes of 12 edges each.
  EXPECT_GE(outlines.size(), 24u);
  std::vector<engine::DebugLine> contacts;
  Physics::CollectDebugLines(contacts, engine::DEBUG_DRAW_CONTACTS);
  // A box lying flat on the ground touches it at its four lower corners.
  ASSERT_GE(contacts.size(), 4u);
  EXPECT_NEAR(contacts[0].from.y, 0.0f, 0.05f);
}

TEST_F(PhysicsQueryTest, BadShapesAreRefusedWithAMessage) {
  engine::SceneObject& terrain = Create("Terrain");
  auto& field = terrain.AddComponent<engine::HeightFieldCollider>();
  // A resolution of 3 needs 9 samples; with 8 the call returns false.
  EXPECT_FALSE(field.SetHeights(3, Vector3(1.0f), std::vector<float>(8)));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Height field on '/Terrain' needs 3 × 3 samples, it was given 8"));
  engine::SceneObject& moving = Create("Moving");
  moving.AddComponent<engine::RigidBody>();
  auto& ground = moving.AddComponent<engine::HeightFieldCollider>();
  ground.SetHeights(2, Vector3(1.0f), {0.0f, 0.0f, 0.0f, 0.0f});
  // The clash between body and collider is reported by the time a step has run.
  StepPhysics(1);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error,
                   "HeightFieldCollider on '/Moving' can't move with the non-kinematic rigid body of '/Moving': "
                   "only convex colliders can; it stays out of the simulation"));
  // Both fields would lie under this ray, the one refused for its samples and the one kept out of
  // the simulation, so a miss covers both.
  EXPECT_FALSE(Physics::Raycast(Vector3(0.5f, 5.0f, 0.5f), Vector3(0, -1, 0)));
}

}  // namespace
}  // namespace physics_tests
