/*
 * Loads a folder of content files from disk, hands its scenes to the engine's scene manager and
 * follows one scene through loading, running, spawning and reloading. The order matters: types are
 * registered first, then files are loaded, then scenes are registered, and only then can a scene
 * be loaded by name or index. A second test clears the registry between the last two steps and
 * expects an empty scene with an error.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/reflect/SceneAsset.h"
#include "engine/render/ModelRecipe.h"
#include "tests/engine/reflect/ContentFixture.h"
#include "tests/support/HeadlessFixture.h"

namespace reflect_test {
namespace {

using Journal = std::vector<std::string>;

class SceneFromContentTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    // LoadTexts registers the types by itself, but these tests call LoadDirectory directly, so it
    // has to be done here.
    RegisterTestTypes();
    engine::RegisterRenderTypes();
    Probe::Journal().clear();
  }
  void TearDown() override {
    // Runs before the clearing so that messages from objects it destroys do not reach the next
    // test.
    HeadlessFixture::TearDown();
    Probe::Journal().clear();
  }
  engine::AssetRegistry registry;
};

TEST_F(SceneFromContentTest, ASceneBuiltFromFilesRunsItsLifecycleAndSpawnsPrefabsByResourcePath) {
  const engine::LoadResult loaded = registry.LoadDirectory(FixtureDirectory("scene"));
  ASSERT_TRUE(loaded.ok) << loaded.errors.front();
  EXPECT_EQ(loaded.files.size(), 4u);
  ASSERT_NE(registry.Find<engine::ModelRecipe>("models/Crate"), nullptr);
  EXPECT_EQ(registry.Find<engine::ModelRecipe>("models/Crate")->Mesh().TriangleCount(), 12u);

  registry.RegisterScenes(engine->Scenes());
  ASSERT_TRUE(engine->Scenes().LoadScene("Meadow"));
  StepFrames(1);  // the load happens at the end of the frame
  engine::Scene& scene = ActiveScene();
  EXPECT_EQ(scene.Name(), "Meadow");
  EXPECT_EQ(scene.BuildIndex(), 1);
  ASSERT_EQ(scene.Roots().size(), 2u);
  engine::SceneObject& game = *scene.Find("/Game");
  engine::SceneObject& lid = *scene.Find("/Spawner/Crate/Lid");
  // References across roots and into the nested instance point at this scene's objects.
  EXPECT_EQ(game.GetComponent<Probe>()->partner.Get(), scene.Find("/Spawner")->GetComponent<Probe>());
  EXPECT_EQ(game.GetComponent<Probe>()->other.Get(), &lid);
  EXPECT_EQ(lid.GetTransform().Position(), engine::Vector3(0, 1.5f, 0));
  // The scene appears at the end of the frame, after that frame's updates, so the journal holds no
  // Start or Update yet. Each object is woken and enabled before the next one, parents before
  // children, and /Game already sees its partner although /Spawner wakes later.
  EXPECT_EQ(Probe::Journal(),
            (Journal{"Awake(partner /Spawner) /Game", "OnEnable /Game", "Awake(partner /Game) /Spawner",
                     "OnEnable /Spawner", "Awake(partner /Spawner/Crate/Lid) /Spawner/Crate", "OnEnable /Spawner/Crate",
                     "Awake(partner none) /Spawner/Crate/Lid", "OnEnable /Spawner/Crate/Lid"}));

  Probe::Journal().clear();
  StepFrames(1);
  EXPECT_EQ(Probe::Journal().front(), "Start /Game");
  EXPECT_EQ(Probe::Journal().size(), 8u) << "four starts, four updates";

  // Run-time loading by resource path (case does not matter), then a clone from a data asset's reference.
  const auto* crate = registry.Load<engine::Prefab>("Prefabs/crate");
  ASSERT_NE(crate, nullptr);
  const auto& settings = *registry.Find<SO_TestSettings>("data/MeadowSettings");
  // The same address shows that loading by path returns the registered prefab and does not build a
  // new one.
  EXPECT_EQ(settings.spawn.Get(), crate);
  engine::SceneObject& spawned =
      *engine::Instantiate(*settings.spawn, engine::Vector3(5, 0, 0), engine::Quaternion(1, 0, 0, 0));
  EXPECT_EQ(spawned.GetComponent<Probe>()->partner.Get(),
            spawned.GetTransform().Find("Lid")->GetSceneObject().GetComponent<Probe>());
  // An unknown path gives null and an error in the log.
  EXPECT_EQ(registry.Load<engine::Prefab>("prefabs/Missing"), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No asset \"prefabs/Missing\" was loaded"));

  // Reloading the scene tears the old objects down and builds fresh ones.
  Probe::Journal().clear();
  // Index 1 is Meadow again, this time chosen by build index instead of by name.
  ASSERT_TRUE(engine->Scenes().LoadScene(1));
  StepFrames(1);
  EXPECT_NE(std::find(Probe::Journal().begin(), Probe::Journal().end(), "OnDestroy /Game"), Probe::Journal().end());
  // The last entry comes from the new scene, so the old objects were gone before the new ones
  // woke, and none of these has started.
  EXPECT_EQ(Probe::Journal().back(), "OnEnable /Spawner/Crate/Lid");
  // The four are Game, Spawner, Crate and Lid.
  EXPECT_EQ(ActiveScene().ObjectCount(), 4u) << "the crate spawned into the old scene went with it";
}

TEST_F(SceneFromContentTest, ASceneWhoseContentWasUnloadedLoadsEmptyWithAnError) {
  ASSERT_TRUE(registry.LoadDirectory(FixtureDirectory("scene")).ok);
  registry.RegisterScenes(engine->Scenes());
  // The scene manager keeps its entry for Meadow after the content is gone, so LoadScene below
  // still accepts the name and the error appears only when the scene is built.
  registry.Clear();
  ASSERT_TRUE(engine->Scenes().LoadScene("Meadow"));
  StepFrames(1);
  EXPECT_EQ(ActiveScene().Name(), "Meadow");
  EXPECT_EQ(ActiveScene().ObjectCount(), 0u);
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "The scene \"Meadow\" was unloaded with its content; it loads empty"));
}

}  // namespace
}  // namespace reflect_test
