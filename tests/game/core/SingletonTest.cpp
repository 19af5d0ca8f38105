/*
 * Checks how a singleton claims its single slot per type. Each component calls InitInstance from
 * Awake; the first one wins, and a later one is refused and loses its whole object within a frame.
 * The flag passed in decides whether the winner outlives a scene load. The fixture's engine runs
 * the loads and frames that make these effects visible.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifecycle.h"
#include "game/core/Singleton.h"
#include "tests/support/HeadlessFixture.h"

namespace {

// A manager kept across loads and one that lives with its scene, as the game's managers declare themselves.
class KeptManager : public game::Singleton<KeptManager> {
 public:
  // Keeps the result of InitInstance, so a test can tell the winner from a refused duplicate.
  bool registered = false;
  void Awake() override { registered = InitInstance(true); }
};

class SceneManagerLike : public game::Singleton<SceneManagerLike> {
 public:
  bool registered = false;
  void Awake() override { registered = InitInstance(false); }
};

class SingletonTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    // The builder runs again on every load, which is how a second load brings a duplicate of the
    // kept manager.
    engine->Scenes().Register("Shed", 1, [](engine::Scene& scene) {
      scene.CreateObject("Kept").AddComponent<KeptManager>();
      scene.CreateObject("Local").AddComponent<SceneManagerLike>();
    });
  }
};

TEST_F(SingletonTest, TheFirstInstanceStaysAndADuplicateRemovesItsObject) {
  auto& first = Create("First").AddComponent<SceneManagerLike>();
  engine::SceneObject& duplicateObject = Create("Second");
  auto& duplicate = duplicateObject.AddComponent<SceneManagerLike>();
  // The Ref turns false once the object is gone, whereas the plain references to the duplicate
  // must not be used after the next frame.
  engine::Ref<engine::SceneObject> duplicateRef(duplicateObject);

  EXPECT_TRUE(first.registered);
  EXPECT_FALSE(duplicate.registered);
  EXPECT_EQ(SceneManagerLike::Instance(), &first);
  StepFrames(1);
  EXPECT_FALSE(duplicateRef) << "the duplicate's whole object is removed";
  EXPECT_EQ(SceneManagerLike::Instance(), &first);
}

TEST_F(SingletonTest, SceneLoadsKeepOrReplaceInstancesAsDeclared) {
  engine->Scenes().LoadScene("Shed");
  StepFrames(1);
  KeptManager* kept = KeptManager::Instance();
  SceneManagerLike* local = SceneManagerLike::Instance();
  ASSERT_NE(kept, nullptr);
  ASSERT_NE(local, nullptr);
  // Passing true moved the object out of the loaded scene, so replacing that scene leaves it
  // alone.
  EXPECT_EQ(&kept->GetSceneObject().GetScene(), &engine->Scenes().PersistentScene());

  // The reloaded scene brings a duplicate of the kept manager and a fresh scene-local one.
  engine->Scenes().LoadScene("Shed");
  StepFrames(2);
  EXPECT_EQ(KeptManager::Instance(), kept) << "the kept instance stays registered";
  EXPECT_EQ(engine->Scenes().FindObjectsOfType<KeptManager>().size(), 1u) << "its duplicate is gone";
  ASSERT_NE(SceneManagerLike::Instance(), nullptr) << "the new scene's instance registered itself";
  // Only the address of the old instance is compared; its scene has been replaced, so it must not
  // be dereferenced.
  EXPECT_NE(SceneManagerLike::Instance(), local);
  EXPECT_TRUE(SceneManagerLike::Instance()->registered);
}

TEST_F(SingletonTest, ReRegisteringTheSameInstanceChangesNothing) {
  class Twice : public game::Singleton<Twice> {
   public:
    bool second = false;
    void Awake() override {
      InitInstance(false);
      // The slot already holds this very object, so the call must succeed rather than treat it as
      // its own duplicate.
      second = InitInstance(false);
    }
  };
  auto& twice = Create("Twice").AddComponent<Twice>();
  EXPECT_TRUE(twice.second);
  // A removal would take effect during this frame, so the check after it shows that none was
  // requested.
  StepFrames(1);
  EXPECT_EQ(Twice::Instance(), &twice);
}

}  // namespace
