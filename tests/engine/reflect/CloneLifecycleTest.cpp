/*
 * Clones a small prefab of probes inside a headless engine and checks which lifecycle messages
 * run, in which order and during which call. The probes write to one static journal, so a test
 * empties it before the phase it wants to look at and then compares it with the expected sequence.
 * Time moves only through StepFrames, which separates what happens inside a call from what waits
 * for a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "tests/engine/reflect/ContentFixture.h"
#include "tests/support/HeadlessFixture.h"

namespace reflect_test {
namespace {

using Journal = std::vector<std::string>;

// A root probe that points at its child's probe, an inactive child, and a disabled behaviour.
const char* const PAIR = R"({"prefab": {"name": "Pair",
  "components": [{"type": "Probe", "fields": {"partner": "/Pair/Child [Probe]"}}],
  "children": [
    {"name": "Child", "components": [{"type": "Probe", "fields": {"partner": "/Pair [Probe]"}}]},
    {"name": "Sleeper", "active": false, "components": [{"type": "Probe"}]},
    {"name": "Off", "components": [{"type": "Probe", "enabled": false}]}]}})";

class CloneLifecycleTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    const engine::LoadResult loaded = LoadTexts(registry, {{"prefabs/Pair.json", PAIR}});
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // the empty list of a good load.
    ASSERT_TRUE(loaded.ok) << loaded.errors.front();
    Probe::Journal().clear();
  }
  void TearDown() override {
    // The base teardown goes first so that anything it makes the probes write is cleared as well,
    // and the next test finds an empty journal.
    HeadlessFixture::TearDown();
    Probe::Journal().clear();
  }
  // Dereferences the lookup unchecked. That holds because a failed assertion in SetUp keeps the
  // test body from running.
  const engine::Prefab& Pair() const { return *registry.Find<engine::Prefab>("prefabs/Pair"); }

  engine::AssetRegistry registry;
};

TEST_F(CloneLifecycleTest, AwakeSeesRemappedReferencesAndStartWaitsForTheFrame) {
  engine::SceneObject& copy = *engine::Instantiate(Pair());
  // Awake and OnEnable run during Instantiate, object by object, with every reference already remapped; the
  // inactive child stays asleep and the disabled behaviour wakes without being enabled.
  EXPECT_EQ(Probe::Journal(),
            (Journal{"Awake(partner /Pair/Child) /Pair", "OnEnable /Pair", "Awake(partner /Pair) /Pair/Child",
                     "OnEnable /Pair/Child", "Awake(partner none) /Pair/Off"}));
  Probe::Journal().clear();
  StepFrames(1);
  EXPECT_EQ(Probe::Journal(), (Journal{"Start /Pair", "Start /Pair/Child", "Update /Pair", "Update /Pair/Child"}));

  Probe::Journal().clear();
  // No frame is stepped before the next check, so waking and enabling must happen inside SetActive
  // itself.
  copy.GetTransform().Find("Sleeper")->GetSceneObject().SetActive(true);
  EXPECT_EQ(Probe::Journal(), (Journal{"Awake(partner none) /Pair/Sleeper", "OnEnable /Pair/Sleeper"}));

  Probe::Journal().clear();
  // Destroy waits for the frame: the sleeper still gets its Start and all three active probes one
  // more Update before the teardown. Off was never enabled, so it gets OnDestroy without an
  // OnDisable.
  engine->Destroy(copy);
  StepFrames(1);
  EXPECT_EQ(Probe::Journal(),
            (Journal{"Start /Pair/Sleeper", "Update /Pair", "Update /Pair/Child", "Update /Pair/Sleeper",
                     "OnDisable /Pair", "OnDestroy /Pair", "OnDisable /Pair/Child", "OnDestroy /Pair/Child",
                     "OnDisable /Pair/Sleeper", "OnDestroy /Pair/Sleeper", "OnDestroy /Pair/Off"}));
  // The template never ran anything and is still whole.
  EXPECT_FALSE(Pair().Root().GetComponent<Probe>()->HasAwoken());
}

TEST_F(CloneLifecycleTest, ACopyUnderAnInactiveParentWaitsUntilItIsActivated) {
  engine::SceneObject& parent = Create("Parent", nullptr, false);
  engine::Instantiate(Pair(), &parent);
  StepFrames(1);
  EXPECT_TRUE(Probe::Journal().empty());
  parent.SetActive(true);
  EXPECT_EQ(Probe::Journal().front(), "Awake(partner /Parent/Pair/Child) /Parent/Pair");
}

TEST_F(CloneLifecycleTest, CopyingALiveObjectCopiesItsStateNotItsLifecycle) {
  engine::SceneObject& live = *engine::Instantiate(Pair());
  // Lets the original start first; otherwise the check that the copy has not started would prove
  // nothing.
  StepFrames(1);
  live.GetComponent<Probe>()->label = "changed at run time";
  live.GetTransform().Find("Off")->GetSceneObject().GetComponent<Probe>()->SetEnabled(true);
  Probe::Journal().clear();

  engine::SceneObject& copy = *engine::Instantiate(live);
  const Probe& root = *copy.GetComponent<Probe>();
  EXPECT_EQ(root.label, "changed at run time");
  EXPECT_TRUE(root.HasAwoken());
  EXPECT_FALSE(root.HasStarted()) << "the copy is new: it starts on its own first frame";
  // The prefab has this probe disabled, so an enabled one shows that the copy came from the live
  // object and not from the template.
  EXPECT_TRUE(copy.GetTransform().Find("Off")->GetSceneObject().GetComponent<Probe>()->IsActiveAndEnabled());
  StepFrames(1);
  EXPECT_TRUE(root.HasStarted());
}

}  // namespace
}  // namespace reflect_test
