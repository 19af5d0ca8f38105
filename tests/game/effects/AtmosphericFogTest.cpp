// The atmospheric fog pass: over the opaque scene, far pixels go towards the fog's colour and near ones stay,
// with the feature's settings as they are each frame.
#include <gtest/gtest.h>

#include "game/effects/AtmosphericFogRenderFeature.h"
#include "tests/engine/render/GlTestScene.h"

namespace {

using engine::Color;
using engine::Vector3;
using render_testing::MakeBox;
using render_testing::Unlit;

class AtmosphericFogTest : public render_testing::GlTestScene {};

TEST_F(AtmosphericFogTest, FarPixelsGoTowardsTheFogColourAndNearOnesStay) {
  renderer->SetAntialiasingSamples(4);  // the pass reads a copy of the depth: smooth edges stay on
  engine::Camera& camera = AddCamera(Vector3(0.0f), Vector3(0, 0, 1));
  camera.farClipPlane = 1000.0f;
  AddObject("Near", MakeBox(Vector3(2.0f, 2.0f, 0.1f)), Unlit(Color(1.0f)), Vector3(-1.5f, 0.0f, 8.0f));
  AddObject("Far", MakeBox(Vector3(120.0f, 120.0f, 1.0f)), Unlit(Color(1.0f)), Vector3(45.0f, 0.0f, 400.0f));
  const engine::Vector3 nearScreen = camera.WorldToScreenPoint(Vector3(-1.5f, 0.0f, 8.0f));
  const engine::Vector3 farScreen = camera.WorldToScreenPoint(Vector3(45.0f, 0.0f, 400.0f));

  game::AtmosphericFogRenderFeature fog;
  fog.settings.color = Color(0.0f, 1.0f, 0.0f, 1.0f);
  fog.settings.directionalIntesity = 0.0f;
  fog.settings.skyAlpha = 0.5f;
  camera.rendererFeatures.push_back(&fog);

  struct Case {
    bool active;
    float density;
    int nearRed;  // of 255, with the fog's share 1 − e^(−density · distance) of green over white
    int farRed;
    int skyGreen;  // half the fog over the background (the sky's share)
  };
  const Case cases[] = {
      {false, 0.01f, 255, 255, 0},
      {true, 0.01f, 235, 5, 128},  // 8 m: 8 % fog; 400 m: 98 %
      {true, 0.0f, 255, 255, 0},   // the density is read every frame (the fog controller changes it)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "active " << c.active << ", density " << c.density);
    fog.SetActive(c.active);
    fog.settings.fogDensity = c.density;
    DrawFrame();
    const render_testing::Pixel nearPixel = AtScreenPoint(nearScreen);
    const render_testing::Pixel farPixel = AtScreenPoint(farScreen);
    const render_testing::Pixel sky = At(2, 2);
    EXPECT_NEAR(nearPixel.r, c.nearRed, 3);
    EXPECT_EQ(nearPixel.g, 255);
    EXPECT_NEAR(farPixel.r, c.farRed, 3);
    EXPECT_EQ(farPixel.g, 255);
    EXPECT_NEAR(sky.g, c.skyGreen, 3);
    EXPECT_EQ(sky.a, 255) << "the picture stays opaque";
    EXPECT_EQ(renderer->Stats().screenSamples, 4);
  }
}

}  // namespace
