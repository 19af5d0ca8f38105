/*
 * Builds small canvases, lays them out at a given screen size and compares the resulting pixel
 * rects with values worked out by hand. It covers anchors under a scaler and safe area, a
 * transform moved from outside, canvas groups and layout groups. Rects start at their lower left
 * corner and y grows upwards, so distances from the top are subtracted from the screen height.
 * Changes to components are read back only after another Layout call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/SafeArea.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine {
namespace {

class CanvasLayout : public ui_testing::UiTestScene {};

// Allows 0.05 pixels on each value, since scaled positions are rounded floats; the text tells
// which case and element failed.
void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
  EXPECT_NEAR(actual.width, expected.width, 0.05f) << what;
  EXPECT_NEAR(actual.height, expected.height, 0.05f) << what;
}

TEST_F(CanvasLayout, AnchoredRectsOnScreensOfEveryShape) {
  Canvas& canvas = MakeCanvas("Canvas");
  SceneObject& root = canvas.GetSceneObject();
  auto& scaler = root.AddComponent<CanvasScaler>();
  scaler.referenceResolution = Vector2(1920.0f, 1080.0f);
  // Halfway between matching width and height. At 1024 × 768 the ratios are 0.533 and 0.711,
  // giving a scale of about 0.616.
  scaler.matchWidthOrHeight = 0.5f;
  // The arguments after the name are the two anchors, the pivot, the size and the anchored
  // position. Here the pivot is the top left corner, 20 units in from the left and 20 down.
  RectTransform& corner = AddElement(root, "TopLeft", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {20, -20});
  // With anchors spanning the parent's width, the size is added to that span: -40 leaves the bar
  // 40 units narrower, 20 on each side because its pivot is in the middle.
  RectTransform& bar = AddElement(root, "BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 80}, {0, 10});
  RectTransform& centre = AddElement(root, "Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300});
  SceneObject& safe = Create("Safe", &root);
  safe.AddComponent<RectTransform>();
  safe.AddComponent<SafeArea>();
  RectTransform& button = AddElement(safe, "RightButton", {1, 0}, {1, 0}, {1, 0}, {100, 50});
  // A child of a stretched element, anchored to a quarter of it.
  RectTransform& inner = AddElement(bar.GetSceneObject(), "Inner", {0.25f, 0}, {0.5f, 1}, {0, 0}, {0, 0});

  struct Case {
    const char* name;
    Vector2 screen;
    SafeAreaInsets insets;
  } cases[] = {
      {"16:9", {1920, 1080}, {}},
      {"4:3", {1024, 768}, {}},
      {"21:9", {2520, 1080}, {}},
      {"phone with a notch", {2400, 1080}, {110, 60, 0, 40}},
  };
  for (const Case& c : cases) {
    // The insets are static, not part of this canvas, so they are set before the layout that has
    // to use them.
    CanvasScaler::SetSafeAreaInsets(c.insets);
    Layout(c.screen);
    const float W = c.screen.x, H = c.screen.y;
    // Matching width and height halfway: the geometric mean of the two ratios.
    const float s = std::sqrt((W / 1920.0f) * (H / 1080.0f));
    EXPECT_NEAR(canvas.ScaleFactor(), s, 1e-4f) << c.name;
    // The lower edge is 120 units below the top: a margin of 20 plus the height of 100.
    ExpectRect(corner.ScreenRect(), {20 * s, H - 120 * s, 200 * s, 100 * s}, std::string(c.name) + " corner");
    ExpectRect(bar.ScreenRect(), {20 * s, 10 * s, W - 40 * s, 80 * s}, std::string(c.name) + " bar");
    ExpectRect(centre.ScreenRect(), {W / 2 - 150 * s, H / 2 - 150 * s, 300 * s, 300 * s},
               std::string(c.name) + " centre");
    // Insets are screen pixels and are not multiplied by the scale, unlike the button's own size.
    ExpectRect(button.ScreenRect(), {W - c.insets.right - 100 * s, c.insets.bottom, 100 * s, 50 * s},
               std::string(c.name) + " safe-area button");
    const float barWidth = W - 40 * s;
    // Anchors at 0.25 and 0.5 with no extra size give exactly the second quarter of the bar's
    // width and its full height.
    ExpectRect(inner.ScreenRect(), {20 * s + 0.25f * barWidth, 10 * s, 0.25f * barWidth, 80 * s},
               std::string(c.name) + " inner");
    // The element's world position is its pivot on the screen.
    EXPECT_NEAR(corner.GetTransform().Position().x, 20 * s, 0.05f) << c.name;
    EXPECT_NEAR(corner.GetTransform().Position().y, H - 20 * s, 0.05f) << c.name;
  }
}

TEST_F(CanvasLayout, MovingTheTransformMovesTheAnchoredPosition) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& icon = AddElement(canvas.GetSceneObject(), "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 50});
  Layout({1280, 720});
  icon.GetTransform().SetPosition(Vector3(700.0f, 400.0f, 0.0f));
  Layout({1280, 720});
  // The second layout takes the moved transform as the new offset from the anchor instead of
  // putting the icon back: 700 - 640 = 60 and 400 - 360 = 40. The canvas has no scaler, so units
  // equal pixels.
  EXPECT_EQ(icon.anchoredPosition, Vector2(60.0f, 40.0f));
  EXPECT_EQ(icon.GetTransform().Position(), Vector3(700.0f, 400.0f, 0.0f));
  // And it keeps to its anchor when the screen changes afterwards.
  Layout({1920, 1080});
  EXPECT_EQ(icon.GetTransform().Position(), Vector3(960.0f + 60.0f, 540.0f + 40.0f, 0.0f));
}

TEST_F(CanvasLayout, CanvasGroupsMultiplyAlphaAndCombineBlocking) {
  Canvas& canvas = MakeCanvas("Canvas");
  SceneObject& root = canvas.GetSceneObject();
  Image& outerImage = AddImage(root, "Outer", {100, 100});
  auto& outer = outerImage.GetSceneObject().AddComponent<CanvasGroup>();
  outer.alpha = 0.5f;
  outer.blocksRaycasts = false;
  Image& middleImage = AddImage(outerImage.GetSceneObject(), "Middle", {50, 50});
  middleImage.GetSceneObject().AddComponent<CanvasGroup>().alpha = 0.5f;
  Image& fresh = AddImage(middleImage.GetSceneObject(), "Fresh", {20, 20});
  auto& ignoring = fresh.GetSceneObject().AddComponent<CanvasGroup>();
  ignoring.alpha = 0.8f;
  ignoring.ignoreParentGroups = true;
  Layout();
  // Elements are listed parent first: Outer, Middle, Fresh.
  const auto& elements = canvas.Elements();
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_FLOAT_EQ(elements[0].alpha, 0.5f);
  EXPECT_FALSE(elements[0].blocksRaycasts);
  // 0.5 from Middle times 0.5 from Outer. Middle leaves blocking at its default, yet one group
  // above that lets pointers through is enough to turn it off.
  EXPECT_FLOAT_EQ(elements[1].alpha, 0.25f);
  EXPECT_FALSE(elements[1].blocksRaycasts);
  // Ignoring the parent groups leaves only its own 0.8 and its own default blocking, so neither
  // Outer's alpha nor its blocking setting gets through.
  EXPECT_FLOAT_EQ(elements[2].alpha, 0.8f);
  EXPECT_TRUE(elements[2].blocksRaycasts);
  // Inactive elements drop out with everything below them.
  middleImage.GetSceneObject().SetActive(false);
  Layout();
  EXPECT_EQ(canvas.Elements().size(), 1u);
}

TEST_F(CanvasLayout, LayoutGroupsStackChildrenWithSpacingAndPadding) {
  Canvas& canvas = MakeCanvas("Canvas");
  // The list covers x 100 to 400 and y 100 to 500. The padding set below leaves x 110 to 380 and y
  // 140 to 470, which is the 270 width expected for the children.
  RectTransform& list = AddElement(canvas.GetSceneObject(), "List", {0, 0}, {0, 0}, {0, 0}, {300, 400}, {100, 100});
  auto& group = list.GetSceneObject().AddComponent<LayoutGroup>();
  group.padding = Vector4(10, 20, 30, 40);  // left, right, top, bottom
  group.spacing = Vector2(5, 8);
  group.controlChildWidth = true;
  RectTransform& a = AddElement(list.GetSceneObject(), "A", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 40});
  RectTransform& b = AddElement(list.GetSceneObject(), "B", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 60});
  AddElement(list.GetSceneObject(), "Hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 60})
      .GetSceneObject()
      .SetActive(false);
  // The pivot differs from A's and B's to show that the group places a child by its edges and not
  // by its pivot.
  RectTransform& c = AddElement(list.GetSceneObject(), "C", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20});
  Layout();
  // A column from the padded top, full padded width, spacing between rows; inactive children take no room.
  ExpectRect(a.ScreenRect(), {110, 500 - 30 - 40, 270, 40}, "A");
  // Lower edges step down from the padded top at 470: A at 430, B at 362 and C at 334.
  ExpectRect(b.ScreenRect(), {110, 500 - 30 - 40 - 8 - 60, 270, 60}, "B");
  ExpectRect(c.ScreenRect(), {110, 500 - 30 - 40 - 8 - 60 - 8 - 20, 270, 20}, "C (pivot at its corner)");

  group.axis = LayoutAxis::Horizontal;
  group.controlChildWidth = false;
  group.childAlignment = LayoutAlignment::LowerRight;
  // The group no longer sets widths, so the row uses the children's own sizes; equal ones keep the
  // sums below simple.
  for (RectTransform* child : {&a, &b, &c}) child->sizeDelta = Vector2(50, 40);
  Layout();
  // A row pushed to the lower right corner of the padded area.
  ExpectRect(c.ScreenRect(), {400 - 20 - 50, 100 + 40, 50, 40}, "C in a row");
  // Counted back from the padded right edge at 380, the three children and two gaps of 5 put A at
  // 220.
  ExpectRect(a.ScreenRect(), {400 - 20 - 50 - 5 - 50 - 5 - 50, 100 + 40, 50, 40}, "A in a row");

  group.axis = LayoutAxis::Grid;
  group.childAlignment = LayoutAlignment::UpperLeft;
  // The cell size replaces the children's 50 × 40. Two cells and a gap need 245 of the 270
  // available; a third would need 370.
  group.cellSize = Vector2(120, 50);
  Layout();
  // Two 120-wide columns fit the 270 padded width: A and B side by side, C on the second row.
  ExpectRect(a.ScreenRect(), {110, 500 - 30 - 50, 120, 50}, "A in the grid");
  ExpectRect(b.ScreenRect(), {110 + 125, 500 - 30 - 50, 120, 50}, "B in the grid");
  ExpectRect(c.ScreenRect(), {110, 500 - 30 - 50 - 8 - 50, 120, 50}, "C in the grid");
}

}  // namespace
}  // namespace engine
