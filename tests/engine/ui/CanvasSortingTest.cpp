/*
 * Tests a canvas nested inside another that overrides its sorting. Such a canvas joins the ordered
 * list of root canvases and takes its subtree's elements from the screen's list, while its
 * position and scale still come from the screen. Drawing order and pointer hits are checked
 * together, each time after a Layout call that applies the changed settings.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Lifecycle.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine {
namespace {

// A screen with a control and a full-screen dimming layer drawn after it, and an overlay canvas above both:
// the control lifted over the dimming by a canvas of its own that overrides the sorting.
class CanvasSortingTest : public ui_testing::UiTestScene {
 protected:
  void SetUp() override {
    // Orders 0 and 20 leave room to lift the control to 10, between the screen and the overlay.
    screen = &MakeCanvas("Screen", 0);
    control = &AddImage(screen->GetSceneObject(), "Control", {100, 100});
    // The icon covers the centre too, so it must not take pointers, or hits there would name it
    // instead of the control.
    AddImage(control->GetSceneObject(), "Icon", {40, 40}).raycastTarget = false;
    dim = &AddImage(screen->GetSceneObject(), "Dim", {1280, 720});
    overlay = &MakeCanvas("Overlay", 20);
    // Placed away from the centre, or this topmost canvas would take the pointer in the checks.
    AddImage(overlay->GetSceneObject(), "Badge", {50, 50}, {400, 200});
  }
  // Puts the canvas on the control itself, so the control and its icon move to the new layer
  // together. The caller has to run Layout afterwards.
  Canvas& Lift(int sortingOrder) {
    auto& layer = control->GetSceneObject().AddComponent<Canvas>();
    layer.overrideSorting = true;
    layer.sortingOrder = sortingOrder;
    return layer;
  }
  // Lists the elements in drawing order, leaving out those whose graphic handle gives null.
  static std::vector<std::string> Names(const Canvas& canvas) {
    std::vector<std::string> names;
    for (const CanvasElement& element : canvas.Elements())
      if (const Graphic* graphic = element.graphic.Get()) names.push_back(graphic->GetSceneObject().Name());
    return names;
  }

  static constexpr Vector2 CENTRE{640.0f, 360.0f};
  Canvas* screen = nullptr;
  Canvas* overlay = nullptr;
  Image* control = nullptr;
  Image* dim = nullptr;
};

TEST_F(CanvasSortingTest, AnOverridingCanvasDrawsAndTakesPointersAtItsOwnOrderWhereItsParentLaysItOut) {
  Layout();
  const UiRect before = control->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(Names(*screen), (std::vector<std::string>{"Control", "Icon", "Dim"}));
  EXPECT_EQ(events.Raycast(CENTRE), &dim->GetSceneObject());

  Canvas& layer = Lift(10);
  Layout();
  EXPECT_EQ(Canvas::RootCanvasesInOrder(), (std::vector<Canvas*>{screen, &layer, overlay}));
  EXPECT_EQ(Names(*screen), (std::vector<std::string>{"Dim"}));
  EXPECT_EQ(Names(layer), (std::vector<std::string>{"Control", "Icon"}));
  EXPECT_EQ(layer.ScaleFactor(), screen->ScaleFactor());
  const UiRect lifted = control->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(lifted.Min(), before.Min());
  EXPECT_EQ(lifted.Size(), before.Size());
  EXPECT_EQ(events.Raycast(CENTRE), &control->GetSceneObject());
  // The layer's own layout call leaves it where the screen put it.
  layer.UpdateLayout(Vector2(200.0f, 100.0f));
  // Had the layer laid itself out for the 200 × 100 size, the control would have moved.
  EXPECT_EQ(control->GetComponent<RectTransform>()->ScreenRect().Min(), before.Min());

  // Sorted below its screen, it is under the dimming again.
  layer.sortingOrder = -1;
  Layout();
  EXPECT_EQ(Canvas::RootCanvasesInOrder().front(), &layer);
  EXPECT_EQ(events.Raycast(CENTRE), &dim->GetSceneObject());
}

TEST_F(CanvasSortingTest, WithoutTheOverrideOrOnceRemovedTheNestedCanvasIsPartOfItsScreen) {
  Canvas& layer = Lift(10);
  // Ends with the override on, so that disabling the layer below is what returns its elements to
  // the screen.
  for (const bool override : {false, true}) {
    layer.overrideSorting = override;
    Layout();
    EXPECT_EQ(Canvas::RootCanvasesInOrder().size(), override ? 3u : 2u);
    EXPECT_EQ(Names(*screen).size(), override ? 1u : 3u);
  }
  layer.SetEnabled(false);
  Layout();
  EXPECT_EQ(Names(*screen).size(), 3u);
  layer.SetEnabled(true);
  Destroy(layer);
  Layout();
  EXPECT_EQ(Canvas::RootCanvasesInOrder(), (std::vector<Canvas*>{screen, overlay}));
  EXPECT_EQ(Names(*screen), (std::vector<std::string>{"Control", "Icon", "Dim"}));
  EXPECT_EQ(events.Raycast(CENTRE), &dim->GetSceneObject());
}

}  // namespace
}  // namespace engine
