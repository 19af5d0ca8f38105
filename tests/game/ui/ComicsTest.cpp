#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Rotation.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/EnvironmentProfile.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/PlayerStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Constants.h"
#include "game/core/FunctionLibrary.h"
#include "game/progress/PrefsManager.h"
#include "game/ui/menus/ComicsImage.h"
#include "game/ui/menus/ComicsPicture.h"
#include "game/ui/menus/ComicsScreen.h"
#include "game/ui/menus/ComicsStudio.h"
#include "game/ui/menus/IntroCanvas.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Vector2;
using game::ComicsImage;

// Comic pages and panels built in code on a canvas, on a store in memory.
class ComicsTest : public testing_support::HeadlessFixture {
 protected:
  void SetUp() override {
    engine::PlayerStore::Use(std::make_shared<engine::KeyValueStore>());
    root = &Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    HeadlessFixture::TearDown();
    engine::PlayerStore::Close();
    engine::RenderSettings::Reset();
  }
  // A page of panels, built inactive (as the content has them) under parent.
  game::ComicsScreen& Page(engine::SceneObject& parent, int panels) {
    engine::SceneObject& page = Create("Page", &parent, false);
    page.AddComponent<engine::RectTransform>();
    for (int i = 0; i < panels; ++i) Panel(page, Vector2(100.0f * static_cast<float>(i), 50.0f));
    return page.AddComponent<game::ComicsScreen>();
  }
  static ComicsImage& Panel(engine::SceneObject& page, Vector2 place) {
    engine::SceneObject& panel = page.GetScene().CreateObject("Panel", &page);
    panel.AddComponent<engine::RectTransform>().anchoredPosition = place;
    panel.AddComponent<engine::RawImage>();
    engine::SceneObject& caption = page.GetScene().CreateObject("Caption", &panel);
    caption.AddComponent<engine::RectTransform>();
    caption.AddComponent<engine::Text>().SetColor(CAPTION);
    return panel.AddComponent<ComicsImage>();
  }
  static const ComicsImage& At(const game::ComicsScreen& page, size_t index) { return *page.Images().at(index); }
  static Vector2 Place(const ComicsImage& panel) {
    return panel.GetComponent<engine::RectTransform>()->anchoredPosition;
  }
  static engine::Color PictureColor(const ComicsImage& panel) {
    return panel.GetComponent<engine::RawImage>()->GetColor();
  }
  static engine::Color CaptionColor(const ComicsImage& panel) {
    return panel.GetTransform().Find("Caption")->GetSceneObject().GetComponent<engine::Text>()->GetColor();
  }

  static inline const engine::Color CAPTION{0.1f, 0.2f, 0.3f, 1.0f};
  engine::SceneObject* root = nullptr;
};

// A panel waits where it was laid out, invisible with its caption. Told to appear, its first physics step
// covers about half the way from its offset pose (the ease is entered at its middle); one second of steps later
// it is in place, upright and opaque, its caption in its own colour.
TEST_F(ComicsTest, APanelWaitsThenSlidesTurnsAndFadesIntoPlaceOverOneSecond) {
  game::ComicsScreen& page = Page(*root, 2);
  page.Show(true);
  StepPhysics(10);
  ASSERT_EQ(page.Images().size(), 2u);
  EXPECT_TRUE(At(page, 0).Animating());
  const ComicsImage& panel = At(page, 1);
  EXPECT_FALSE(panel.Animating());
  EXPECT_EQ(Place(panel), Vector2(100.0f, 50.0f));
  EXPECT_EQ(PictureColor(panel), engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
  EXPECT_EQ(CaptionColor(panel).a, 0.0f);

  page.NextImage();
  StepPhysics(1);
  const Vector2 from = Vector2(100.0f, 50.0f) + panel.StartOffset();
  const float m = game::FunctionLibrary::EaseCurveMapping(0.51f, ComicsImage::EASE_POWER);
  EXPECT_GT(m, 0.45f);
  EXPECT_LT(m, 0.6f);
  EXPECT_NEAR(Place(panel).x, from.x + (100.0f - from.x) * m, 1e-3f);
  EXPECT_NEAR(Place(panel).y, from.y + (50.0f - from.y) * m, 1e-3f);
  EXPECT_NEAR(PictureColor(panel).a, 0.02f, 1e-5f);

  StepPhysics(49);
  EXPECT_FLOAT_EQ(panel.AnimProgress(), 1.0f);
  EXPECT_NEAR(Place(panel).x, 100.0f, 1e-3f);
  EXPECT_NEAR(Place(panel).y, 50.0f, 1e-3f);
  EXPECT_NEAR(std::abs(panel.GetTransform().LocalRotation().w), 1.0f, 1e-5f);
  EXPECT_EQ(PictureColor(panel), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(CaptionColor(panel), CAPTION);
}

// Every panel comes from below and to the left by whole units, 201 to 300 along each axis, turned by a whole
// number of degrees from -20 to -11.
TEST_F(ComicsTest, PanelsComeFromBelowLeftTurnedBackWithinTheirRanges) {
  game::ComicsScreen& page = Page(*root, 24);
  page.Show(true);
  StepPhysics(1);
  for (const auto& image : page.Images()) {
    const Vector2 offset = image->StartOffset();
    for (const float axis : {offset.x, offset.y}) {
      EXPECT_EQ(axis, std::round(axis));
      EXPECT_GE(axis, ComicsImage::OFFSET_MIN);
      EXPECT_LE(axis, ComicsImage::OFFSET_MAX);
    }
    EXPECT_EQ(image->StartTilt(), std::round(image->StartTilt()));
    EXPECT_GE(image->StartTilt(), ComicsImage::TILT_MIN);
    EXPECT_LE(image->StartTilt(), ComicsImage::TILT_MAX);
  }
}

// The intro built in code: a page of one panel, then a page of two. The single panel's page is finished by the
// first advance and hands over to the next page, whose first panel comes in by itself.
TEST_F(ComicsTest, ASinglePanelPageHandsOverToTheNextPageOnTheFirstAdvance) {
  game::PrefsManager::SaveBool(game::Constants::KEY_PRIVACY, true);
  engine::SceneObject& introObject = Create("Intro", root, false);
  introObject.AddComponent<engine::RectTransform>();
  game::ComicsScreen& first = Page(introObject, 1);
  game::ComicsScreen& second = Page(introObject, 2);
  engine::SceneObject& next = Create("Next", &introObject);
  engine::SceneObject& skip = Create("Skip", &introObject);
  auto& intro = introObject.AddComponent<game::IntroCanvas>();
  intro.nextBtn = &next;
  intro.skipBtn = &skip;
  introObject.SetActive(true);
  StepPhysics(1);
  EXPECT_TRUE(next.ActiveSelf());
  EXPECT_FALSE(skip.ActiveSelf());
  EXPECT_TRUE(first.GetSceneObject().ActiveSelf());
  EXPECT_FALSE(second.GetSceneObject().ActiveSelf());

  intro.NextImage();
  EXPECT_FALSE(first.GetSceneObject().ActiveSelf());
  EXPECT_TRUE(second.GetSceneObject().ActiveSelf());
  EXPECT_EQ(intro.ScreenIndex(), 1);
  StepPhysics(1);
  EXPECT_TRUE(At(second, 0).Animating());
  EXPECT_FALSE(At(second, 1).Animating());

  // Past the last page without a game manager: seen, and the missing manager named.
  intro.NextImage();
  intro.NextImage();
  EXPECT_TRUE(game::PrefsManager::GetBool(game::Constants::KEY_INTRO_SHOWN));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "IntroCanvas: no GameManager to go to the shed with"));
}

// The studio paints one picture a frame, each lit by its own lights alone and under its own sky, with the main
// camera standing aside; then every set's light is out, the sets are put away, and the main camera and the render
// settings are as they were.
TEST_F(ComicsTest, TheStudioPaintsOnePictureAFrameInItsOwnLightAndPutsEverythingBack) {
  engine::SceneObject& main = Create("Main Camera");
  main.SetTag(engine::Camera::MAIN_CAMERA_TAG);
  engine::Camera& mainCamera = main.AddComponent<engine::Camera>();
  const engine::Color ambientBefore = engine::RenderSettings::Active().ambientSkyColor;
  engine::SceneObject& studio = Create("Studio", nullptr, false);
  std::vector<engine::EnvironmentProfile> skies(2);
  skies[0].ambientSkyColor = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
  skies[1].ambientSkyColor = engine::Color(0.0f, 0.0f, 1.0f, 1.0f);
  std::vector<engine::Camera*> cameras;
  std::vector<engine::Light*> lights;
  std::vector<engine::SceneObject*> sets;
  for (size_t i = 0; i < 2; ++i) {
    engine::SceneObject& set = Create("Set", &studio);
    engine::SceneObject& view = Create("Camera", &set);
    cameras.push_back(&view.AddComponent<engine::Camera>());
    lights.push_back(&Create("Sun", &set).AddComponent<engine::Light>());
    auto& picture = set.AddComponent<game::ComicsPicture>();
    picture.pictureCamera = cameras.back();
    picture.environment = &skies[i];
    sets.push_back(&set);
  }
  auto& painter = studio.AddComponent<game::ComicsStudio>();
  studio.SetActive(true);
  EXPECT_FALSE(cameras[0]->Enabled());
  EXPECT_FALSE(lights[0]->Enabled());

  for (size_t frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    StepFrames(1);
    EXPECT_FALSE(mainCamera.Enabled());
    EXPECT_TRUE(cameras[0]->RenderRequested());
    EXPECT_EQ(cameras[1]->RenderRequested(), frame == 1);
    EXPECT_EQ(lights[0]->Enabled(), frame == 0);
    EXPECT_EQ(lights[1]->Enabled(), frame == 1);
    EXPECT_EQ(engine::RenderSettings::Active().ambientSkyColor, skies[frame].ambientSkyColor);
  }
  StepFrames(1);
  EXPECT_TRUE(painter.Finished());
  EXPECT_TRUE(mainCamera.Enabled());
  EXPECT_EQ(engine::RenderSettings::Active().ambientSkyColor, ambientBefore);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_FALSE(lights[i]->Enabled());
    EXPECT_FALSE(sets[i]->ActiveSelf());
  }
}

}  // namespace
