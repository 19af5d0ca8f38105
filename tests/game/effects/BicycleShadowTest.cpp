// The blob shadow: it lies on the ground under the bicycle, turned to the slope, darkening the ground at full
// strength close to it and fading out as the bicycle climbs.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>

#include "engine/core/Lifecycle.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/effects/BicycleShadow.h"
#include "tests/engine/render/GlTestScene.h"
#include "tests/game/effects/AtmosphereScene.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Color;
using engine::Vector3;

// A shadow object as the flight has one: the component, and its disc a little above the ground in a child.
game::BicycleShadow& AddShadow(engine::Scene& scene, float alpha) {
  engine::SceneObject& object = scene.CreateObject("BicycleShadow", nullptr, false);
  auto& shadow = object.AddComponent<game::BicycleShadow>();
  engine::SceneObject& disc = scene.CreateObject("Blob", &object);
  disc.GetTransform().SetLocalPosition(Vector3(0.0f, 0.02f, 0.0f));
  disc.GetTransform().SetLocalScale(Vector3(2.0f, 1.0f, 2.0f));
  auto material = std::make_shared<engine::Material>("blob_shadow");
  material->transparent = true;
  material->color = Color(0.0f, 0.0f, 0.0f, 1.0f);
  material->SetFloat(game::BicycleShadow::ALPHA_PROPERTY, alpha);
  shadow.shadowRenderer =
      &disc.AddComponent<engine::MeshRenderer>(render_testing::MakeBox(Vector3(1.0f, 0.002f, 1.0f)), material);
  object.SetActive(true);
  return shadow;
}

class BicycleShadowTest : public render_testing::GlTestScene {};

TEST_F(BicycleShadowTest, TheGroundUnderTheBicycleDarkensAndTheShadowFadesWithHeight) {
  const effects_test::AtmosphereScene scene = effects_test::AtmosphereScene::Build(ActiveScene());
  engine::Camera& camera = AddCamera(Vector3(0.0f, 8.0f, 44.0f), Vector3(0.0f, 0.0f, 50.0f));
  AddObject("Ground", render_testing::MakeBox(Vector3(60.0f, 1.0f, 60.0f)), render_testing::Unlit(Color(1.0f)),
            Vector3(0.0f, -0.5f, 50.0f));
  AddShadow(ActiveScene(), 0.8f);
  const Vector3 under = camera.WorldToScreenPoint(Vector3(0.0f, 0.0f, 50.0f));
  const Vector3 aside = camera.WorldToScreenPoint(Vector3(4.0f, 0.0f, 50.0f));
  struct Case {
    float height;
    float strength;  // of the shadow at rest
  };
  const Case cases[] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.73f, 0.5f}, {2.73f, 0.0f}, {8.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "height " << c.height);
    scene.PlaceBicycle(0.0f, c.height);
    DrawFrame();
    const int darkening = 255 - AtScreenPoint(under).r;
    EXPECT_NEAR(darkening, 0.8f * c.strength * 255.0f, 4.0f);
    EXPECT_EQ(AtScreenPoint(aside).r, 255) << "only the ground under the bicycle";
  }
}

class BicycleShadowPlacementTest : public testing_support::HeadlessFixture {};

TEST_F(BicycleShadowPlacementTest, TheShadowLiesOnTheSlopeUnderTheBicycleAndWithoutOneSaysWhatIsMissing) {
  game::BicycleShadow& lonely = AddShadow(ActiveScene(), 0.7f);
  StepFrames(1);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"Bicycle not found! Bicycle shadow won't work properly.",
                                      "Terrain not found! Bicycle shadow won't work properly."}));
  EXPECT_FLOAT_EQ(lonely.DefaultAlpha(), 0.7f);
  engine::Destroy(lonely.GetSceneObject());

  const effects_test::AtmosphereScene scene = effects_test::AtmosphereScene::Build(ActiveScene(), 30.0f);
  game::BicycleShadow& shadow = AddShadow(ActiveScene(), 0.7f);
  scene.PlaceBicycle(140.0f, 1.23f);
  StepFrames(1);
  const float z = game::Bicycle::ZPlaneCoordinate;
  const Vector3 ground(140.0f, scene.terrain->GetHeightAtPosition(140.0f, z), z);
  EXPECT_NEAR(glm::distance(shadow.GetTransform().Position(), ground), 0.0f, 1e-3f);
  // Square to the slope: the ground's normal from its height either side.
  const Vector3 downhill = Vector3(1.0f, scene.terrain->GetHeightAtPosition(141.0f, z) - ground.y, 0.0f);
  const Vector3 up = shadow.GetTransform().Up();
  EXPECT_NEAR(glm::dot(up, glm::normalize(downhill)), 0.0f, 1e-3f);
  EXPECT_GT(up.y, 0.9f);
  EXPECT_NEAR(shadow.Alpha(), 0.75f * 0.7f, 1e-5f);  // 1.23 m: half a metre into the fade
}

}  // namespace
