// Quality levels: the renderer follows the current level's pipeline asset every frame; a level outside the
// list changes nothing; the shipped levels load and differ.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/QualityLevels.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderFeature.h"
#include "engine/render/RenderPipelineAsset.h"
#include "engine/render/RenderTypes.h"
#include "tests/engine/render/GlTestScene.h"
#include "tests/engine/render/ShippedContentFiles.h"

namespace {

using engine::Color;
using engine::QualitySettings;
using engine::RenderPipelineAsset;
using engine::Vector3;
using render_testing::GlTestScene;
using render_testing::MakeBox;

// Builds pipeline assets in memory and makes them the current quality levels, then checks that the
// next frame's Stats() report the level's shadow size, sample count and light cap. QualitySettings
// is static and is handed raw pointers, so the assets must outlive their time as levels and Reset
// has to end each use. A second test takes the levels from the content files instead, compares
// them with each other and needs no renderer.
std::unique_ptr<RenderPipelineAsset> Level(int shadowResolution, int samples, int lights, bool shadows = true) {
  auto level = std::make_unique<RenderPipelineAsset>();
  level->shadowResolution = shadowResolution;
  level->msaaSampleCount = samples;
  level->maxAdditionalLights = lights;
  level->mainLightShadows = shadows;
  return level;
}

class QualitySettingsTest : public GlTestScene {
 protected:
  void TearDown() override {
    // An ASSERT that fails returns from the test early and skips its own Reset, while the levels
    // it owned are destroyed. Clearing here keeps the next test from following pointers to them.
    QualitySettings::Reset();
    GlTestScene::TearDown();
  }
};

TEST_F(QualitySettingsTest, TheRendererFollowsTheCurrentLevelAndRefusesOnesOutsideTheList) {
  engine::SceneObject& sun = Create("Sun");
  sun.GetTransform().SetForward(glm::normalize(Vector3(0.3f, -1, 0.2f)));
  // A dim sun leaves the box room to brighten when more lamps reach it; near 255 per channel the
  // extra light would not show.
  sun.AddComponent<engine::Light>().intensity = 0.3f;
  engine::Camera& camera = AddCamera(Vector3(0, 6, -6), Vector3(0, 0, 0));
  AddObject("Ground", MakeBox(Vector3(20, 0.2f, 20)), std::make_shared<engine::Material>("lit"), Vector3(0, -0.6f, 0));
  AddObject("Box", MakeBox(Vector3(1.0f)), std::make_shared<engine::Material>("lit"), Vector3(0));
  for (int i = 0; i < 4; ++i) {
    engine::SceneObject& object = Create("Lamp");
    // The lamps stand at x = −1.5, −0.5, 0.5 and 1.5, above and in front of the box, so with a
    // range of 6 each of them reaches it.
    object.GetTransform().SetPosition(Vector3(-1.5f + i, 1.5f, -1.5f));
    auto& lamp = object.AddComponent<engine::Light>();
    lamp.type = engine::LightType::Point;
    lamp.range = 6.0f;
    lamp.intensity = 0.6f;
  }
  const auto boxBrightness = [&] {
    // The point is the middle of the unit box's upper edge on the camera's side: half its size up
    // and half towards −z.
    return AtScreenPoint(camera.WorldToScreenPoint(Vector3(0, 0.5f, -0.5f))).Brightness();
  };

  // The dark level still asks for 1024 texels, so a shadow map size of 0 later on can only come
  // from its shadows flag.
  auto low = Level(512, 1, 1), high = Level(4096, 4, 8), dark = Level(1024, 1, 0, false);
  QualitySettings::SetLevels({low.get(), high.get(), dark.get()}, 0);
  DrawFrame();
  EXPECT_EQ(renderer->Stats().shadowMapResolution, 512);
  EXPECT_EQ(renderer->Stats().maxLightsPerObject, 1);
  EXPECT_EQ(renderer->Stats().screenSamples, 1);
  const int lowBrightness = boxBrightness();

  ASSERT_TRUE(QualitySettings::SetQualityLevel(1));
  DrawFrame();
  EXPECT_EQ(renderer->Stats().shadowMapResolution, 4096);
  EXPECT_EQ(renderer->Stats().maxLightsPerObject, 8);
  EXPECT_EQ(renderer->Stats().screenSamples, 4);
  EXPECT_GT(boxBrightness(), lowBrightness + 30) << "four lamps on the box instead of one";

  // Game code tunes a level while it is current (the lights a scene allows): the next frame follows.
  high->maxAdditionalLights = 0;
  DrawFrame();
  EXPECT_EQ(renderer->Stats().maxLightsPerObject, 0);
  // With a cap of 0 no lamp is given to the box or the ground, so nothing tells their lights apart
  // and one set serves both.
  EXPECT_EQ(renderer->Stats().lightSets, 1);

  // One past the last index and one before the first, the two nearest misses. The log is cleared
  // each time round, so the comparison sees that attempt's warning alone.
  for (int bad : {3, -1}) {
    log.Clear();
    EXPECT_FALSE(QualitySettings::SetQualityLevel(bad));
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              std::vector<std::string>{"QualitySettings: there is no quality level " + std::to_string(bad) +
                                       " (levels 0 to 2); level 1 stays"});
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(QualitySettings::CurrentPipeline(), high.get());
  }
  // The getters have shown that the setting stayed; this frame shows that the renderer stayed with
  // it.
  DrawFrame();
  EXPECT_EQ(renderer->Stats().shadowMapResolution, 4096);

  ASSERT_TRUE(QualitySettings::SetQualityLevel(2));
  DrawFrame();
  EXPECT_EQ(renderer->Stats().shadowMapResolution, 0) << "a level without shadows draws no shadow map";
  EXPECT_EQ(renderer->Stats().shadowCasters, 0);

  // Without levels the renderer keeps its own settings.
  QualitySettings::Reset();
  // −1 stands for no level at all, and with an empty list even 0 is refused.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), -1);
  EXPECT_FALSE(QualitySettings::SetQualityLevel(0));
  DrawFrame();
  EXPECT_EQ(renderer->Stats().shadowMapResolution, engine::RenderSettings::Active().shadows.resolution);
  EXPECT_EQ(renderer->Stats().maxLightsPerObject, engine::AdditionalLights::MAX_PER_OBJECT);
}

TEST(QualityContentTest, TheShippedLevelsLoadLowestFirstAndCostWhatTheyShould) {
  engine::RegisterRenderTypes();
  engine::AssetRegistry assets;
  const engine::LoadResult loaded = assets.LoadFiles(
      render_testing::ShippedContentFiles({"data/quality/Low.json", "data/quality/Medium.json",
                                           "data/quality/High.json", "data/quality/QualityLevels.json"}));
  ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors.front());
  const auto* levels = assets.Find<engine::QualityLevels>("data/quality/QualityLevels");
  ASSERT_NE(levels, nullptr);
  ASSERT_EQ(levels->levels.size(), 3u);
  const RenderPipelineAsset& low = *levels->levels[0];
  const RenderPipelineAsset& medium = *levels->levels[1];
  const RenderPipelineAsset& high = *levels->levels[2];
  // Compares addresses: the list points at the very asset the registry finds by its path, not at a
  // copy.
  EXPECT_EQ(&low, assets.Find<RenderPipelineAsset>("data/quality/Low"));
  EXPECT_LT(low.shadowResolution, medium.shadowResolution);
  EXPECT_LT(medium.shadowResolution, high.shadowResolution);
  EXPECT_EQ(low.msaaSampleCount, 1);
  EXPECT_EQ(high.msaaSampleCount, 4);
  EXPECT_EQ(levels->defaultLevel, 1);

  // This is a plain TEST without the fixture's TearDown, so the Reset below must be reached before
  // the registry goes. Only EXPECTs, which do not return early, may stand in between.
  engine::QualitySettings::Configure(*levels);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(QualitySettings::CurrentPipeline(), &medium);
  QualitySettings::Reset();

  // 1000 lies inside the range but between the powers 512 and 1024, so it is refused for its form
  // and not its size. The error names the file by the second string, its source path, not by the
  // asset's key.
  const engine::LoadResult bad =
      assets.LoadFiles({{"data/Bad.json", "content/data/Bad.json",
                         R"({"asset": "RenderPipelineAsset", "fields": {"shadowResolution": 1000}})"}});
  ASSERT_FALSE(bad.ok);
  EXPECT_EQ(bad.errors, std::vector<std::string>{
                            "content/data/Bad.json: shadowResolution: must be a power of two from 64 to 8192"});
}

}  // namespace
