/*
 * Checks how scenes are registered, loaded, replaced and searched. A load request is only accepted
 * or refused at the call; the switch happens when the frame ends, so tests step one frame before
 * looking at the result. The fixture registers two scenes for every test, and a small behaviour
 * that counts its own destruction shows which objects outlive a switch.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class Marker : public engine::Behaviour {
 public:
  int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

class SceneTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    engine->Scenes().Register("Startup", 0, [](engine::Scene& scene) { scene.CreateObject("Boot"); });
    // The build index is a key of its own, not a position: 1 is left out. The callback fills the
    // scene once it is loaded.
    engine->Scenes().Register("Gameplay", 2,
                              [](engine::Scene& scene) { scene.CreateObject("Level").AddComponent<Marker>(); });
  }
};

TEST_F(SceneTest, LoadingReplacesTheActiveSceneAtTheEndOfTheFrame) {
  engine::SceneManager& scenes = engine->Scenes();
  EXPECT_TRUE(scenes.LoadScene("Gameplay"));
  EXPECT_EQ(scenes.ActiveScene().Name(), "Untitled") << "nothing changes before the frame ends";
  StepFrames(1);
  EXPECT_EQ(scenes.ActiveScene().Name(), "Gameplay");
  EXPECT_EQ(scenes.ActiveScene().BuildIndex(), 2);
  ASSERT_NE(engine::FindObjectOfType<Marker>(), nullptr);

  EXPECT_TRUE(scenes.LoadScene(0));
  StepFrames(1);
  EXPECT_EQ(scenes.ActiveScene().Name(), "Startup");
  // The Marker belonged to the Gameplay scene and must have gone with it.
  EXPECT_EQ(engine::FindObjectOfType<Marker>(), nullptr);
  EXPECT_NE(scenes.ActiveScene().Find("Boot"), nullptr);
}

TEST_F(SceneTest, ObjectsMarkedToSurviveMoveToThePersistentRoot) {
  engine::SceneManager& scenes = engine->Scenes();
  engine::SceneObject& keeper = Create("Keeper");
  engine::SceneObject& child = Create("Child", &keeper);
  Marker& kept = child.AddComponent<Marker>();
  Marker& lost = Create("Lost").AddComponent<Marker>();
  // The plain reference to the lost Marker dangles after the switch, so its end is observed
  // through a Ref, which then tests false.
  engine::Ref<Marker> lostRef(lost);
  engine::DontDestroyOnLoad(child);  // a child keeps its whole root

  scenes.LoadScene("Startup");
  StepFrames(1);
  EXPECT_FALSE(lostRef);
  EXPECT_EQ(kept.destroyed, 0);
  EXPECT_EQ(&keeper.GetScene(), &scenes.PersistentScene());
  EXPECT_EQ(&child.GetScene(), &scenes.PersistentScene());
  // The type search covers the persistent scene as well.
  EXPECT_EQ(engine::FindObjectOfType<Marker>(), &kept);
}

TEST_F(SceneTest, AnUnknownSceneIsAnErrorAndChangesNothing) {
  EXPECT_FALSE(engine->Scenes().LoadScene("Nowhere"));
  EXPECT_FALSE(engine->Scenes().LoadScene(7));
  // A refused request must not leave a switch pending for the end of the frame.
  StepFrames(1);
  EXPECT_EQ(engine->Scenes().ActiveScene().Name(), "Untitled");
  EXPECT_EQ(
      log.Texts(engine::LogLevel::Error),
      (std::vector<std::string>{"Scene 'Nowhere' couldn't be loaded because it has not been registered",
                                "Scene with build index 7 couldn't be loaded because it has not been registered"}));
}

TEST_F(SceneTest, FindSkipsInactiveObjectsAndFollowsPaths) {
  engine::SceneObject& root = Create("Root");
  // The last argument creates the object inactive, which hides it from lookup by name and by path
  // alike.
  Create("Hidden", &root, false);
  engine::SceneObject& shown = Create("Shown", &root);
  EXPECT_EQ(ActiveScene().Find("Hidden"), nullptr);
  EXPECT_EQ(ActiveScene().Find("Root/Hidden"), nullptr);
  EXPECT_EQ(ActiveScene().Find("/Root/Shown"), &shown);
  // A bare name also finds an object below a root.
  EXPECT_EQ(ActiveScene().Find("Shown"), &shown);
  EXPECT_EQ(shown.Path(), "/Root/Shown");
}

}  // namespace
