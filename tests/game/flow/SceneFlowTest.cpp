#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimationTypes.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/RenderTypes.h"
#include "engine/store/PlayerStore.h"
#include "game/bicycle/Bicycle.h"
#include "game/core/Constants.h"
#include "game/core/ContentTypes.h"
#include "game/flow/FlightSceneBuilder.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameScenes.h"
#include "game/flow/StartupFlow.h"
#include "game/progress/DataManager.h"
#include "game/services/SocialPlatformManager.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDirectory.h"

namespace flow_test {
namespace {

using testing_support::ContentDirectory;

// The game's scenes from the shipped content, on a fresh store, stepped at the game's frame rate.
class SceneFlowTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    engine::PlayerStore::Open(storeDirectory.Path());
    engine::RegisterRenderTypes();
    engine::RegisterAnimationTypes();
    game::RegisterContentTypes();
    const engine::LoadResult loaded = registry.LoadDirectory(ContentDirectory());
    ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
    ASSERT_TRUE(game::GameScenes::Register(*engine, registry));
    engine->Scenes().onSceneLoaded.Subscribe([this](engine::Scene& scene) { loads.push_back(scene.Name()); });
  }

  void TearDown() override {
    game::StartupFlow::FirstSceneOverride().clear();
    engine::QualitySettings::Reset();
    engine->Tasks().WaitIdle();
    HeadlessFixture::TearDown();
    engine::MainThreadQueue::Discard();
    engine::PlayerStore::Close();
  }

  // Frames that first apply the terrain the workers made, so the flight does not depend on their speed.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) game::FlightSceneBuilder::RunFrame(*engine, FRAME);
  }

  void StartGame(const std::string& firstScene) {
    game::StartupFlow::FirstSceneOverride() = firstScene;
    ASSERT_TRUE(engine->Scenes().LoadScene(0));
    engine->Scenes().ProcessPendingLoad();
  }

  // Frames until the active scene is the one named (at most limit frames); whether it came.
  bool StepUntilScene(const std::string& name, int limit = 200) {
    for (int frame = 0; frame < limit; ++frame) {
      if (engine->Scenes().ActiveScene().Name() == name && !engine->Scenes().IsLoadPending()) return true;
      Frames(1);
    }
    return engine->Scenes().ActiveScene().Name() == name;
  }

  int LoadsOf(const std::string& name) const {
    int count = 0;
    for (const std::string& loaded : loads) count += loaded == name;
    return count;
  }

  testing_support::TempDirectory storeDirectory;
  engine::AssetRegistry registry;
  std::vector<std::string> loads;
};

TEST_F(SceneFlowTest, StartupSceneKeepsItsManagersAcrossTheFlight) {
  StartGame(game::GameManager::GAMEPLAY_SCENE_NAME);
  ASSERT_TRUE(StepUntilScene("Gameplay"));
  EXPECT_EQ(loads, (std::vector<std::string>{"Startup", "Gameplay"}));
  EXPECT_NE(game::GameManager::Instance(), nullptr);
  EXPECT_NE(game::DataManager::Instance(), nullptr);
  EXPECT_NE(game::SocialPlatformManager::Instance(), nullptr);
  EXPECT_NE(game::Bicycle::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Message, "GameManager: loading the scene \"Gameplay\""));
  // The start-up scene stores the quality it restored.
  EXPECT_EQ(engine::PlayerStore::GetInt(game::Constants::KEY_GRAPHICS_QUALITY, -1), 1);
}

TEST_F(SceneFlowTest, TwoQuickRequestsLoadOnce) {
  StartGame(game::GameManager::GAMEPLAY_SCENE_NAME);
  ASSERT_TRUE(StepUntilScene("Gameplay"));
  // Let the flight's opening fade clear, then ask twice within the fade to black.
  Frames(60);
  game::GameManager::Instance()->GoToGameplayScene();
  Frames(2);
  game::GameManager::Instance()->GoToGameplayScene();
  Frames(120);
  EXPECT_EQ(LoadsOf("Gameplay"), 2);
}

TEST_F(SceneFlowTest, FlightOpenedWithoutTheStartupSceneLoadsTheStartupScene) {
  game::StartupFlow::FirstSceneOverride() = game::GameManager::GAMEPLAY_SCENE_NAME;
  ASSERT_TRUE(engine->Scenes().LoadScene("Gameplay"));
  engine->Scenes().ProcessPendingLoad();
  Frames(1);
  ASSERT_GE(loads.size(), 2u);
  EXPECT_EQ(loads[0], "Gameplay");
  EXPECT_EQ(loads[1], "Startup");
}

// Low, Medium and High as the quality table has them: the engine's level, the light shafts, and the main
// camera's post-processing with FXAA (on at Medium only); a stored value outside the levels touches neither.
TEST_F(SceneFlowTest, QualityLevelsSwitchTheEngineLevelLightShaftsAndTheCamerasAntialiasing) {
  StartGame(game::GameManager::GAMEPLAY_SCENE_NAME);
  ASSERT_TRUE(StepUntilScene("Gameplay"));
  Frames(2);
  game::GameManager& manager = *game::GameManager::Instance();
  engine::RenderFeature* shafts = manager.lightShafts.Get();
  engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(shafts, nullptr);
  ASSERT_NE(camera, nullptr);
  struct Row {
    game::Enums::QualityLevel level;
    bool lightShafts;
    bool fxaa;
  };
  for (const Row& row :
       {Row{game::Enums::QualityLevel::Low, false, false}, Row{game::Enums::QualityLevel::Medium, true, true},
        Row{game::Enums::QualityLevel::High, true, false}}) {
    SCOPED_TRACE(static_cast<int>(row.level));
    manager.ChangeQualitySetting(row.level);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), static_cast<int>(row.level));
    EXPECT_EQ(shafts->IsActive(), row.lightShafts);
    EXPECT_EQ(camera->renderPostProcessing, row.fxaa);
    EXPECT_EQ(camera->UsesFxaa(), row.fxaa);
    EXPECT_EQ(engine::PlayerStore::GetInt(game::Constants::KEY_GRAPHICS_QUALITY, -1), static_cast<int>(row.level));
  }
  manager.ChangeQualitySetting(static_cast<game::Enums::QualityLevel>(7));
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
  EXPECT_TRUE(shafts->IsActive());
  EXPECT_FALSE(camera->UsesFxaa());
  EXPECT_EQ(engine::PlayerStore::GetInt(game::Constants::KEY_GRAPHICS_QUALITY, -1), 7);
  // The flight lights every object by the sun alone.
  for (const auto& level : manager.QualityAssets) EXPECT_EQ(level->maxAdditionalLights, 0);
}

}  // namespace
}  // namespace flow_test
