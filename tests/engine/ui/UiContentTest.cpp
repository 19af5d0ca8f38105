/*
 * Loads interface content through an AssetRegistry and checks the objects it yields. The first
 * test takes the fixture directory all the way: load, look up sprite and prefab, instantiate, step
 * a frame, lay out, then read component fields and screen rects and tap a button. The second
 * passes malformed sprite JSON straight to the registry and expects a failed load whose error
 * names the field. Rects are read after the layout call, since that call gives them their pixel
 * positions.
 */
#include <gtest/gtest.h>

#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "tests/engine/ui/UiFixtures.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine {
namespace {

class UiContentTest : public ui_testing::UiTestScene {
 protected:
  void SetUp() override { RegisterUiTypes(); }
  AssetRegistry registry;
};

TEST_F(UiContentTest, AScreenAuthoredAsAPrefabLoadsWithItsSpritesAndLaysOut) {
  const LoadResult loaded = registry.LoadDirectory(ui_testing::FixtureDirectory());
  // The streamed message is evaluated on failure alone, so front() is not reached after a good
  // load.
  ASSERT_TRUE(loaded.ok) << loaded.errors.front();
  const Sprite* panel = registry.Find<Sprite>("sprites/RoundedPanel");
  ASSERT_NE(panel, nullptr);
  // Rasterised at load: a transparent rounded corner, an opaque middle (rows top first, RGBA).
  ASSERT_EQ(panel->Pixels().size(), 48u * 48u * 4u);
  EXPECT_EQ(panel->Pixels()[3], 0);
  // Row 24, column 24 of a 48-pixel-wide image with 4 bytes per pixel: (24 * 48 + 24) * 4 = 4704,
  // and + 3 selects the alpha byte.
  EXPECT_EQ(panel->Pixels()[(24 * 48 + 24) * 4 + 3], 255);
  EXPECT_EQ(panel->border, Vector4(16.0f));

  const Prefab* prefab = registry.Find<Prefab>("prefabs/TestScreen");
  ASSERT_NE(prefab, nullptr);
  SceneObject* screen = Instantiate(*prefab);
  ASSERT_NE(screen, nullptr);
  StepFrames(1);
  Layout({1280, 720});
  Canvas* canvas = screen->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->sortingOrder, 2);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);  // 1280 × 720 is twice the 640 × 360 design

  Transform* restart = screen->GetTransform().Find("Panel/Restart");
  ASSERT_NE(restart, nullptr);
  Button* button = restart->GetSceneObject().GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->pressedColor, Color(0.6f, 0.6f, 0.6f, 1.0f));
  // The button sits 10 units above the panel's bottom, centred on its 200-unit width: in pixels at scale 2.
  const UiRect rect = restart->GetSceneObject().GetComponent<RectTransform>()->ScreenRect();
  // Panel left 20, plus half its width 100, less half the button's width 60, gives 100 units, or
  // 200 pixels.
  EXPECT_FLOAT_EQ(rect.x, 2.0f * (20 + 100 - 60));
  EXPECT_FLOAT_EQ(rect.y, 2.0f * (20 + 10));
  int clicks = 0;
  button->onClick.Subscribe([&] { ++clicks; });
  // Tap lays out again at the default 1280 × 720. The rect read above stays valid because the
  // earlier layout used that same size.
  Tap(rect.Center());
  EXPECT_EQ(clicks, 1);

  const Text* title = screen->GetTransform().Find("Panel/Title")->GetSceneObject().GetComponent<Text>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetText(), "Vzdálenost <color=#FFD040><b>123.45m</b></color>");
  EXPECT_TRUE(title->autoSize);
  EXPECT_EQ(title->horizontalAlignment, HorizontalAlignment::Center);

  // The icon row is arranged by its layout group: left to right with 10 units between.
  Transform* icons = screen->GetTransform().Find("Icons");
  ASSERT_NE(icons, nullptr);
  ASSERT_NE(icons->GetSceneObject().GetComponent<LayoutGroup>(), nullptr);
  const UiRect home = icons->GetChild(0).GetSceneObject().GetComponent<RectTransform>()->ScreenRect();
  const UiRect second = icons->GetChild(1).GetSceneObject().GetComponent<RectTransform>()->ScreenRect();
  // 10 units of spacing become 20 pixels at scale 2.
  EXPECT_FLOAT_EQ(second.x - home.XMax(), 20.0f);
  EXPECT_FLOAT_EQ(home.x, 40.0f);
}

TEST_F(UiContentTest, BadSpritesAreRefusedWithTheField) {
  // Zero width; two 10-pixel borders that need 20 of the sprite's 16 pixels; a polygon with two
  // points, too few to enclose an area.
  struct Case {
    const char* json;
    const char* field;
  } cases[] = {
      {R"({"sprite": {"width": 0}})", "width"},
      {R"({"sprite": {"width": 16, "height": 16, "border": [10, 0, 10, 0]}})", "border"},
      {R"({"sprite": {"shapes": [{"kind": "polygon", "points": [[0, 0], [1, 1]]}]}})", "shapes[0].points"},
  };
  for (const Case& c : cases) {
    const LoadResult result = registry.LoadFiles({ContentFile{"sprites/Bad.json", "sprites/Bad.json", c.json}});
    ASSERT_FALSE(result.ok) << c.json;
    // Looks for the field as a substring of the first error, so the rest of the wording may change
    // freely.
    EXPECT_NE(result.errors.front().find(c.field), std::string::npos) << result.errors.front();
  }
}

}  // namespace
}  // namespace engine
