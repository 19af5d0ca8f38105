// Scene palettes as content: a SceneEnvironment puts its profile into the render settings when it wakes.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/render/EnvironmentProfile.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SceneEnvironment.h"
#include "tests/engine/render/ShippedContentFiles.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::RenderSettings;

// The render settings are shared through RenderSettings::Active(), so they are reset on both sides
// of a test. Otherwise a palette applied here would leak into whichever test runs next.
class SceneEnvironmentTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    RenderSettings::Reset();
    engine::RegisterRenderTypes();
  }
  void TearDown() override {
    // The base teardown goes first, so that anything it changes in the settings is wiped by the
    // reset after it.
    HeadlessFixture::TearDown();
    RenderSettings::Reset();
  }
};

TEST_F(SceneEnvironmentTest, AScenesEnvironmentAppliesItsProfileWhenItWakes) {
  // These palettes are the shipped ones, so the fog, star and shadow numbers expected below come
  // from the content files. Retuning a palette there means updating them here.
  std::vector<engine::ContentFile> files =
      render_testing::ShippedContentFiles({"data/environment/Flight.json", "data/environment/Test.json"});
  files.push_back({"prefabs/Night.json", "content/prefabs/Night.json",
                   R"({"prefab": {"name": "Night", "components": [
                        {"type": "SceneEnvironment", "fields": {"profile": "data/environment/Test"}}]}})"});
  engine::AssetRegistry assets;
  const engine::LoadResult loaded = assets.LoadFiles(std::move(files));
  ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors.front());
  const auto* night = assets.Find<engine::EnvironmentProfile>("data/environment/Test");
  ASSERT_NE(night, nullptr);
  RenderSettings& settings = RenderSettings::Active();
  // Set before the palette is applied. Finding 512 again afterwards shows that the profile changes
  // shadows.distance but leaves the rest of the shadow settings alone.
  settings.shadows.resolution = 512;  // not the palette's to say

  // No frame is stepped between this call and the checks, so the profile has to be applied during
  // instantiation itself.
  engine::SceneObject* placed = engine::Instantiate(*assets.Find<engine::Prefab>("prefabs/Night"));
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(settings.ambientSkyColor, night->ambientSkyColor);
  EXPECT_EQ(settings.sky.zenithColor, night->sky.zenithColor);
  EXPECT_FLOAT_EQ(settings.sky.starDensity, 0.035f);
  EXPECT_TRUE(settings.fog.enabled);
  EXPECT_FLOAT_EQ(settings.fog.density, 0.006f);
  EXPECT_FLOAT_EQ(settings.shadows.distance, 45.0f);
  EXPECT_EQ(settings.shadows.resolution, 512);

  // Another scene's palette replaces it; enabling the first again brings it back.
  engine::EnvironmentProfile* dusk = assets.Find<engine::EnvironmentProfile>("data/environment/Flight");
  // Takes effect at once: the fog start becomes 60, this palette's value, where the first palette
  // has 40.
  auto& flight = engine::SceneEnvironment::AddTo(ActiveScene(), *dusk);
  EXPECT_FLOAT_EQ(settings.fog.startDistance, 60.0f);
  flight.SetEnabled(false);
  // Switching the object off and on enables its component again, and that reapplies the profile:
  // the fog start goes from 60 back to 40.
  placed->SetActive(false);
  placed->SetActive(true);
  EXPECT_FLOAT_EQ(settings.fog.startDistance, 40.0f);

  // Created inactive so that the component is added without waking. Activation then finds no
  // profile, which must give one warning and leave the fog start at 40.
  engine::SceneObject& empty = Create("Empty", nullptr, false);
  empty.AddComponent<engine::SceneEnvironment>();
  empty.SetActive(true);
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
            std::vector<std::string>{
                "SceneEnvironment on 'Empty' has no profile; the scene keeps the render settings it had"});
  EXPECT_FLOAT_EQ(settings.fog.startDistance, 40.0f);

  // An opacity of 2 is above the upper limit of 1. The error names the nested field by its dotted
  // path, fog.maxOpacity.
  const engine::LoadResult bad =
      assets.LoadFiles({{"data/Bad.json", "content/data/Bad.json",
                         R"({"asset": "EnvironmentProfile", "fields": {"fog": {"maxOpacity": 2}}})"}});
  ASSERT_FALSE(bad.ok);
  EXPECT_EQ(bad.errors, std::vector<std::string>{"content/data/Bad.json: fog.maxOpacity: must be from 0 to 1"});
}

}  // namespace
