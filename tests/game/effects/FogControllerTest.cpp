// The altitude fog: the bicycle's height above the ground sets the fog factor, clamped at both heights, which
// sets the fog pass's density and fades the moon and the wind trails.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/effects/AtmosphericFogRenderFeature.h"
#include "game/world/EnvironmentWindTrails.h"
#include "game/world/FogController.h"
#include "game/world/Moon.h"
#include "tests/game/effects/AtmosphereScene.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Color;

class FogControllerTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    scene = effects_test::AtmosphereScene::Build(ActiveScene(), 0.05f);
    engine::SceneObject& atmosphere = Create("Atmosphere", nullptr, false);
    fog = &atmosphere.AddComponent<game::FogController>();
    fog->Fog = &feature;
    fog->minFogHeight = 5.0f;
    fog->maxFogHeight = 25.0f;
    fog->minFogDensity = 0.002f;
    fog->maxFogDensity = 0.02f;
    fog->FogChangePower = 2.0f;

    engine::SceneObject& moonObject = Create("Moon", &atmosphere);
    moonObject.AddComponent<engine::MeshRenderer>(nullptr, moonShared);
    moon = &moonObject.AddComponent<game::Moon>();

    engine::SceneObject& windObject = Create("Wind", &atmosphere);
    auto& particles = windObject.AddComponent<engine::ParticleSystem>();
    trailsShared->color = Color(1.0f, 0.9f, 0.8f, 0.6f);
    particles.SetTrailMaterial(trailsShared);
    wind = &windObject.AddComponent<game::EnvironmentWindTrails>();
    wind->environmentalTrails = &particles;
    atmosphere.SetActive(true);
  }

  effects_test::AtmosphereScene scene;
  game::AtmosphericFogRenderFeature feature;
  std::shared_ptr<engine::Material> moonShared = std::make_shared<engine::Material>("unlit");
  std::shared_ptr<engine::Material> trailsShared = std::make_shared<engine::Material>("trail");
  game::FogController* fog = nullptr;
  game::Moon* moon = nullptr;
  game::EnvironmentWindTrails* wind = nullptr;
};

TEST_F(FogControllerTest, TheHeightAboveTheGroundSetsTheFactorClampedAtBothHeightsAndAllThatFollowsIt) {
  struct Case {
    float altitude;
    float factor;
    float density;
    float visibility;  // of the moon and the wind trails: (1 − factor)²
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0.002f, 1.0f}, {5.0f, 0.0f, 0.002f, 1.0f}, {15.0f, 0.5f, 0.0065f, 0.25f},
      {25.0f, 1.0f, 0.02f, 0.0f}, {60.0f, 1.0f, 0.02f, 0.0f}, {-3.0f, 0.0f, 0.002f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "altitude " << c.altitude);
    // On a slope, far down it: the height above the ground is what counts, not the height in the world.
    scene.PlaceBicycle(800.0f, c.altitude);
    StepFrames(1);
    EXPECT_NEAR(fog->FogFactor(), c.factor, 1e-5f);
    EXPECT_NEAR(feature.settings.fogDensity, c.density, 1e-6f);
    EXPECT_NEAR(moon->MoonColor().a, c.visibility, 1e-5f);
    EXPECT_EQ(moon->MoonColor().r, 1.0f);
    ASSERT_NE(wind->TrailsMaterial(), nullptr);
    EXPECT_NEAR(wind->TrailsMaterial()->color.a, 0.6f * c.visibility, 1e-5f);
    EXPECT_EQ(wind->TrailsMaterial()->color.g, 0.9f);
  }
  // The fading writes the renderers' own copies: the shared materials stay as authored.
  EXPECT_EQ(moonShared->color, Color(1.0f));
  EXPECT_EQ(trailsShared->color.a, 0.6f);
  // The wind trails ride along with the bicycle.
  EXPECT_EQ(wind->GetTransform().Position(), scene.bicycle->GetTransform().Position());

  // Equal heights leave the factor at 0; a power of 1 makes the density linear in it.
  fog->maxFogHeight = fog->minFogHeight;
  scene.PlaceBicycle(0.0f, 100.0f);
  StepFrames(1);
  EXPECT_EQ(fog->FogFactor(), 0.0f);
  fog->maxFogHeight = 25.0f;
  fog->FogChangePower = 1.0f;
  scene.PlaceBicycle(0.0f, 10.0f);
  StepFrames(1);
  EXPECT_NEAR(fog->FogFactor(), 0.25f, 1e-5f);
  EXPECT_NEAR(feature.settings.fogDensity, 0.002f + 0.25f * 0.018f, 1e-6f);
  EXPECT_NEAR(moon->MoonColor().a, 0.75f, 1e-5f);
}

}  // namespace
