/*
 * Checks where references point after objects have been copied, both when a prefab nests another
 * prefab and when Instantiate clones a template or a live object. A target inside the copied tree
 * must be replaced by its counterpart in the copy, while assets and objects outside the tree stay
 * as they are. Most checks compare addresses, because a reference left pointing into the template
 * would still show the right names and labels. The remaining tests cover cloning through a
 * component and placing a copy at a pose.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "tests/engine/reflect/ContentFixture.h"
#include "tests/support/HeadlessFixture.h"

namespace reflect_test {
namespace {

// A wheel whose hub probe points back at the rim, and a bike made of two wheels.
const char* const WHEEL = R"({"prefab": {"name": "Wheel", "components": [
    {"type": "Probe", "fields": {"label": "rim", "partner": "/Wheel/Hub [Probe]", "other": "/Wheel/Hub"}}],
  "children": [{"name": "Hub", "components": [{"type": "Probe", "fields": {"label": "hub", "partner": "/Wheel [Probe]"}}]}]}})";

// The same wheel is nested twice under different names. In the overrides, "[Probe]" means the
// probe on the instance's own root and "Hub" the child of that name. Only Rear has overrides, so
// Front shows what an untouched instance looks like.
const char* const BIKE = R"({"prefab": {"name": "Bike",
  "components": [{"type": "Probe", "fields": {"label": "frame",
    "partners": ["/Bike/Front [Probe]", "/Bike/Rear/Hub [Probe]", null], "other": "/Bike/Rear"}},
    {"type": "EveryField", "fields": {"settings": "data/Settings",
      "targets": ["/Bike", "/Bike/Front/Hub"], "waypoints": [{"marker": "/Bike/Rear/Hub"}]}}],
  "children": [
    {"instance": "prefabs/Wheel", "name": "Front", "transform": {"position": [1, 0, 0]}},
    {"instance": "prefabs/Wheel", "name": "Rear", "transform": {"position": [-1, 0, 0]},
     "overrides": {"[Probe]": {"fields": {"label": "rear rim", "other": "/Bike"}}, "Hub": {"active": false}}}]}})";

// Sets no fields; it exists so that the bike has an asset to point at.
const char* const SETTINGS = R"({"asset": "SO_TestSettings"})";

// Uses the headless engine because copies are placed in its active scene, while the registry holds
// the templates they are made from.
class ReferenceRemapTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    const engine::LoadResult loaded = LoadTexts(
        registry, {{"prefabs/Wheel.json", WHEEL}, {"prefabs/Bike.json", BIKE}, {"data/Settings.json", SETTINGS}});
    ASSERT_TRUE(loaded.ok) << loaded.errors.front();
    bike = registry.Find<engine::Prefab>("prefabs/Bike");
  }

  // The path is relative to the object and can go several levels down, as in "Rear/Hub". The
  // result of Find is dereferenced unchecked, so a path that does not exist crashes the test
  // instead of failing it.
  static engine::SceneObject& Child(engine::SceneObject& object, const char* path) {
    return object.GetTransform().Find(path)->GetSceneObject();
  }

  engine::AssetRegistry registry;
  const engine::Prefab* bike = nullptr;
};

TEST_F(ReferenceRemapTest, NestedInstancesKeepTheirOwnInnerReferencesAndTakeOverrides) {
  // Child needs a mutable object, hence the cast; the test only reads from the template.
  auto& root = const_cast<engine::SceneObject&>(bike->Root());
  engine::SceneObject& front = Child(root, "Front");
  engine::SceneObject& rear = Child(root, "Rear");
  EXPECT_EQ(front.GetTransform().LocalPosition(), engine::Vector3(1, 0, 0));
  // Each copy of the wheel points at its own hub, not at the other copy's or the wheel template's.
  EXPECT_EQ(front.GetComponent<Probe>()->partner.Get(), Child(front, "Hub").GetComponent<Probe>());
  EXPECT_EQ(rear.GetComponent<Probe>()->partner.Get(), Child(rear, "Hub").GetComponent<Probe>());
  // The hub's reference back to its rim has to be remapped as well, so the pair forms a closed
  // loop within one instance.
  EXPECT_EQ(Child(rear, "Hub").GetComponent<Probe>()->partner.Get(), rear.GetComponent<Probe>());
  // Overrides change only the one instance; an override's reference names the outer file's objects.
  EXPECT_EQ(front.GetComponent<Probe>()->label, "rim");
  EXPECT_EQ(rear.GetComponent<Probe>()->label, "rear rim");
  EXPECT_EQ(rear.GetComponent<Probe>()->other.Get(), &root);
  EXPECT_EQ(front.GetComponent<Probe>()->other.Get(), &Child(front, "Hub"));
  EXPECT_FALSE(Child(rear, "Hub").ActiveSelf());
  EXPECT_TRUE(Child(front, "Hub").ActiveSelf());
  const auto& template_ = registry.Find<engine::Prefab>("prefabs/Wheel")->Root();
  EXPECT_EQ(template_.GetComponent<Probe>()->label, "rim") << "the nested prefab itself is untouched";
}

TEST_F(ReferenceRemapTest, InstantiateRemapsReferencesInsideTheCopyIncludingListsAndRecords) {
  engine::SceneObject& copy = *engine::Instantiate(*bike);
  const Probe& frame = *copy.GetComponent<Probe>();
  const EveryField& fields = *copy.GetComponent<EveryField>();
  // Asserted before indexing, because a missing entry would otherwise be read out of bounds.
  ASSERT_EQ(frame.partners.size(), 3u);
  EXPECT_EQ(frame.partners[0].Get(), Child(copy, "Front").GetComponent<Probe>());
  // The rear hub is switched off by an override, yet it is still copied and found as a target.
  EXPECT_EQ(frame.partners[1].Get(), Child(copy, "Rear/Hub").GetComponent<Probe>());
  EXPECT_EQ(frame.partners[2].Get(), nullptr);
  EXPECT_EQ(frame.other.Get(), &Child(copy, "Rear"));
  EXPECT_EQ(fields.targets[0].Get(), &copy);
  EXPECT_EQ(fields.targets[1].Get(), &Child(copy, "Front/Hub"));
  // This reference sits inside a record that is itself inside a list, so the remapping has to go
  // down through both.
  EXPECT_EQ(fields.waypoints[0].marker.Get(), &Child(copy, "Rear/Hub"));
  EXPECT_EQ(Child(copy, "Rear").GetComponent<Probe>()->other.Get(), &copy);
  // Assets are shared, never copied.
  EXPECT_EQ(fields.settings.Get(), registry.Find("data/Settings"));
  // Two copies are independent of each other.
  engine::SceneObject& second = *engine::Instantiate(*bike);
  EXPECT_EQ(second.GetComponent<Probe>()->partners[0].Get(), Child(second, "Front").GetComponent<Probe>());
  // If either copy still pointed at the template or at the other copy, these two addresses could
  // be equal.
  EXPECT_NE(second.GetComponent<Probe>()->partners[0].Get(), frame.partners[0].Get());
}

TEST_F(ReferenceRemapTest, ReferencesOutsideTheClonedTreeKeepTheirTargets) {
  engine::SceneObject& outside = Create("Outside");
  Probe& outsideProbe = outside.AddComponent<Probe>();
  engine::SceneObject& original = Create("Original");
  engine::SceneObject& inner = Create("Inner", &original);
  engine::SceneObject& doomed = Create("Doomed");
  auto& probe = original.AddComponent<Probe>();
  probe.other = &outside;
  probe.partner = &outsideProbe;
  // Three kinds of target in one list: inside the tree to be cloned, alive outside it, and about
  // to be destroyed.
  probe.partners = {&inner.AddComponent<Probe>(), &outsideProbe, &doomed.AddComponent<Probe>()};
  // DestroyImmediate does not wait for the end of a frame, so the third reference is already dead
  // when the copy is made.
  engine->DestroyImmediate(doomed);

  engine::SceneObject& copy = *engine::Instantiate(original);
  const Probe& copied = *copy.GetComponent<Probe>();
  EXPECT_EQ(copied.other.Get(), &outside);
  EXPECT_EQ(copied.partner.Get(), &outsideProbe);
  EXPECT_EQ(copied.partners[0].Get(), Child(copy, "Inner").GetComponent<Probe>());
  EXPECT_EQ(copied.partners[1].Get(), &outsideProbe);
  EXPECT_EQ(copied.partners[2].Get(), nullptr) << "a destroyed target stays absent in the copy";
  // With no parent given, the copy becomes a root of the active scene.
  EXPECT_EQ(&copy.GetScene(), &ActiveScene());
  EXPECT_EQ(copy.Parent(), nullptr);
}

TEST_F(ReferenceRemapTest, InstantiatingAComponentReturnsItsCounterpartAndUnregisteredTypesAreLeftOut) {
  engine::SceneObject& original = Create("Original");
  engine::SceneObject& parent = Create("Parent");
  // An unregistered type cannot be copied. It must cost only that one component and an error in
  // the log, not the whole clone.
  original.AddComponent<Unregistered>();
  Probe& probe = original.AddComponent<Probe>();
  probe.label = "copied";

  // Passing a component clones the whole object it sits on and returns the matching component of
  // the copy, here placed under the given parent.
  Probe* copy = engine::Instantiate(probe, &parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &probe);
  EXPECT_EQ(copy->label, "copied");
  EXPECT_EQ(copy->GetSceneObject().Parent(), &parent);
  EXPECT_EQ(copy->GetSceneObject().GetComponent<Unregistered>(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Instantiate: the Unregistered on /Original was left out: its type is not registered"));
}

TEST_F(ReferenceRemapTest, InstantiateAtAPoseSetsTheWorldPose) {
  engine::SceneObject& parent = Create("Parent");
  parent.GetTransform().SetPosition(engine::Vector3(10, 0, 0));
  engine::SceneObject& copy =
      *engine::Instantiate(*bike, engine::Vector3(1, 2, 3), engine::Rotation::Euler(0, 90, 0), &parent);
  EXPECT_NEAR(glm::distance(copy.GetTransform().Position(), engine::Vector3(1, 2, 3)), 0.0f, 1e-5f);
  // The pose is given in world space. The parent stands at x = 10, so a world x of 1 needs a local
  // x of 1 - 10 = -9.
  EXPECT_NEAR(copy.GetTransform().LocalPosition().x, -9.0f, 1e-5f);
  EXPECT_EQ(copy.Name(), "Bike") << "copies keep the template's name";
}

}  // namespace
}  // namespace reflect_test
