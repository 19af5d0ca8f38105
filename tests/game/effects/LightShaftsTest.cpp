// The light-shaft pass: on, it brightens the picture along rays from the sun, less behind what stands in the
// way; off (the feature inactive), the picture is as it was.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Rotation.h"
#include "engine/render/Light.h"
#include "game/effects/LightScatteringPass.h"
#include "game/effects/VolumetricLightScattering.h"
#include "tests/engine/render/GlTestScene.h"

namespace {

using engine::Color;
using engine::Vector3;
using render_testing::MakeBox;
using render_testing::Pixel;
using render_testing::Unlit;

class LightShaftsTest : public render_testing::GlTestScene {
 protected:
  std::vector<uint8_t> Frame() {
    DrawFrame();
    int width = 0, height = 0;
    return renderer->ReadFramePixels(width, height);
  }
};

TEST_F(LightShaftsTest, RaysFromTheSunBrightenThePictureOnlyWhileThePassIsOn) {
  engine::RenderSettings& settings = engine::RenderSettings::Active();
  settings.sky.zenithColor = settings.sky.horizonColor = settings.sky.groundColor = Color(0.05f, 0.05f, 0.05f, 1.0f);
  settings.sky.discSize = 12.0f;
  settings.sky.discColor = Color(1.0f);
  settings.sky.discGlow = 0.0f;
  settings.sky.starDensity = 0.0f;
  // The sun straight ahead: its light travels towards the camera.
  engine::SceneObject& sun = Create("Sun");
  sun.GetTransform().SetRotation(engine::Rotation::Euler(0, 180, 0));
  sun.AddComponent<engine::Light>().shadows = engine::LightShadows::None;
  engine::Camera& camera = AddCamera(Vector3(0.0f), Vector3(0, 0, 1));
  camera.clearFlags = engine::CameraClearFlags::Sky;
  // Something dark below the sun, between it and the pixels further down.
  AddObject("Post", MakeBox(Vector3(1.0f, 5.0f, 0.2f)), Unlit(Color(0.05f, 0.05f, 0.05f, 1.0f)), Vector3(0, -3.5f, 20));

  game::VolumetricLightScattering shafts;
  shafts.settings.followSun = true;
  shafts.settings.intensity = 1.0f;
  camera.rendererFeatures.push_back(&shafts);
  shafts.SetActive(false);
  const std::vector<uint8_t> before = Frame();
  shafts.SetActive(true);
  const std::vector<uint8_t> lit = Frame();
  EXPECT_EQ(renderer->Stats().featurePasses, 1);
  shafts.SetActive(false);
  EXPECT_EQ(Frame(), before) << "switched off, nothing of it is drawn";

  // x from the left, y from the bottom, as GL counts; the frame's rows are top first.
  auto brighter = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(HEIGHT - 1 - y) * WIDTH + static_cast<size_t>(x)) * 4;
    return (lit[i] + lit[i + 1] + lit[i + 2]) - (before[i] + before[i + 1] + before[i + 2]);
  };
  const Vector3 centre = camera.WorldToScreenPoint(Vector3(0, 0, 100));
  const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
  const int open = brighter(cx - 20, cy);    // open sky between it and the sun
  const int shaded = brighter(cx, cy - 20);  // as far from the sun, behind the post
  const int far = brighter(1, HEIGHT - 2);   // a corner, well away from the sun
  EXPECT_GT(open, 30);
  EXPECT_LT(shaded, open / 2);
  EXPECT_LT(far, open / 4);
  EXPECT_GE(shaded, 0);
}

TEST(LightScatteringPassTest, TheOccludersAreScaledRoundingHalvesToEven) {
  struct Case {
    int size;
    float scale;
    int scaled;
  };
  const Case cases[] = {{1280, 0.5f, 640}, {5, 0.5f, 2}, {7, 0.5f, 4}, {3, 0.5f, 2}, {1, 0.25f, 1}, {101, 1.0f, 101}};
  for (const Case& c : cases)
    EXPECT_EQ(game::LightScatteringPass::ScaledSize(c.size, c.scale), c.scaled) << c.size << " × " << c.scale;
}

}  // namespace
