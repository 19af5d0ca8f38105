// The flight's effects as content: its camera carries the atmospheric fog and the light shafts (the quality
// levels' switch), the fog controller drives that same fog, and the blob shadow, the moon and the wind trails
// are in the scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/effects/AtmosphericFogRenderFeature.h"
#include "game/effects/BicycleShadow.h"
#include "game/effects/VolumetricLightScattering.h"
#include "game/world/EnvironmentWindTrails.h"
#include "game/world/FogController.h"
#include "game/world/Moon.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace {

class ShippedEffectsTest : public bicycle_test::FlightFixture {};

TEST_F(ShippedEffectsTest, TheFlightsCameraCarriesTheFogAndTheLightShaftsAndTheSceneHasItsEffects) {
  auto* fog = registry.Find<game::AtmosphericFogRenderFeature>("data/environment/AtmosphericFog");
  auto* shafts = registry.Find<game::VolumetricLightScattering>("data/quality/LightShafts");
  ASSERT_NE(fog, nullptr);
  ASSERT_NE(shafts, nullptr);
  EXPECT_EQ(shafts->name, "LightShafts");
  EXPECT_FLOAT_EQ(shafts->settings.resolutionScale, 0.5f);

  const engine::Camera* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  const auto& features = camera->rendererFeatures;
  ASSERT_EQ(features.size(), 2u);
  EXPECT_EQ(features[0].Get(), fog) << "the fog first, before transparent objects";
  EXPECT_EQ(features[1].Get(), shafts);

  const game::FogController* controller = game::FogController::Instance();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(controller->Fog.Get(), fog);
  EXPECT_LT(controller->minFogHeight, controller->maxFogHeight);
  EXPECT_LT(controller->minFogDensity, controller->maxFogDensity);
  // Near the ground at the start, the fog is at its thinnest.
  EXPECT_FLOAT_EQ(fog->settings.fogDensity, controller->minFogDensity);

  EXPECT_NE(ActiveScene().FindObjectOfType<game::BicycleShadow>(), nullptr);
  EXPECT_NE(ActiveScene().FindObjectOfType<game::Moon>(), nullptr);
  const auto* wind = ActiveScene().FindObjectOfType<game::EnvironmentWindTrails>();
  ASSERT_NE(wind, nullptr);
  EXPECT_NE(wind->environmentalTrails.Get(), nullptr);
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

}  // namespace
