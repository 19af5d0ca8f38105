#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/engine/ui/UiTestScene.h"

namespace engine {
namespace {

// Records the drag events it receives, in order.
class DragRecorder : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  void OnBeginDrag(PointerEventData& data) override { events.push_back("begin@" + Where(data)); }
  void OnDrag(PointerEventData& data) override { events.push_back("drag@" + Where(data)); }
  void OnEndDrag(PointerEventData& data) override { events.push_back("end@" + Where(data)); }
  static std::string Where(const PointerEventData& data) {
    return std::to_string(static_cast<int>(data.position.x)) + "," + std::to_string(static_cast<int>(data.position.y));
  }
  std::vector<std::string> events;
};

class EventSystemTest : public ui_testing::UiTestScene {
 protected:
  struct ClickableButton {
    Button* button;
    int clicks = 0;
  };
  // A 100 × 100 button centred at position (pixels from the screen's centre) on the canvas.
  Button& AddButton(SceneObject& parent, const std::string& name, Vector2 position, int& clicks) {
    Image& image = AddImage(parent, name, {100, 100}, position);
    auto& button = image.GetSceneObject().AddComponent<Button>();
    button.onClick.Subscribe([&clicks] { ++clicks; });
    return button;
  }
  static constexpr Vector2 CENTRE{640.0f, 360.0f};
};

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameButtonWithoutADrag) {
  Canvas& canvas = MakeCanvas("Canvas");
  int leftClicks = 0, rightClicks = 0;
  Button& left = AddButton(canvas.GetSceneObject(), "Left", {-200, 0}, leftClicks);
  AddButton(canvas.GetSceneObject(), "Right", {200, 0}, rightClicks);
  const Vector2 onLeft = CENTRE + Vector2(-200, 0), onRight = CENTRE + Vector2(200, 0);

  Tap(onLeft);
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(rightClicks, 0);

  // Pressed on one, released on the other: neither clicks, and the first is released.
  Touches({At(0, onLeft, TouchPhase::Began)});
  EXPECT_TRUE(left.IsPressed());
  EXPECT_EQ(left.GetComponent<Image>()->Tint(), left.pressedColor);
  Touches({At(0, onRight, TouchPhase::Moved)});
  Touches({At(0, onRight, TouchPhase::Ended)});
  EXPECT_EQ(leftClicks, 1);
  EXPECT_EQ(rightClicks, 0);
  EXPECT_FALSE(left.IsPressed());
  EXPECT_EQ(left.GetComponent<Image>()->Tint(), left.normalColor);

  // A press that slides off and back on still clicks (no drag handler took it over).
  Touches({At(0, onLeft, TouchPhase::Began)});
  Touches({At(0, onLeft + Vector2(300, 0), TouchPhase::Moved)});
  Touches({At(0, onLeft, TouchPhase::Ended)});
  EXPECT_EQ(leftClicks, 2);

  // A canceled touch never clicks.
  Touches({At(0, onLeft, TouchPhase::Began)});
  Touches({At(0, onLeft, TouchPhase::Canceled)});
  EXPECT_EQ(leftClicks, 2);

  // Not interactable (itself, or through a canvas group): no click, disabled tint.
  left.interactable = false;
  Tap(onLeft);
  EXPECT_EQ(leftClicks, 2);
  StepFrames(1);
  EXPECT_EQ(left.GetComponent<Image>()->Tint(), left.disabledColor);
  left.interactable = true;
  canvas.GetSceneObject().AddComponent<CanvasGroup>().interactable = false;
  Tap(onLeft);
  EXPECT_EQ(leftClicks, 2);
}

TEST_F(EventSystemTest, DraggingStartsPastTheThresholdAndNeverClicks) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& panel = AddImage(canvas.GetSceneObject(), "Panel", {600, 400});
  auto& recorder = panel.GetSceneObject().AddComponent<DragRecorder>();
  int clicks = 0;
  Button& button = AddButton(panel.GetSceneObject(), "Button", {0, 0}, clicks);

  // A small wobble stays a tap.
  Touches({At(0, CENTRE, TouchPhase::Began)});
  Touches({At(0, CENTRE + Vector2(5, 0), TouchPhase::Moved)});
  Touches({At(0, CENTRE + Vector2(5, 0), TouchPhase::Ended)});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(recorder.events.empty());

  // Past the threshold the panel drags; the button is released and does not click, even back over it.
  Touches({At(0, CENTRE, TouchPhase::Began)});
  EXPECT_TRUE(button.IsPressed());
  Touches({At(0, CENTRE + Vector2(0, 30), TouchPhase::Moved)});
  EXPECT_FALSE(button.IsPressed());
  Touches({At(0, CENTRE + Vector2(0, 30), TouchPhase::Stationary)});  // no movement: no drag event
  Touches({At(0, CENTRE, TouchPhase::Moved)});
  Touches({At(0, CENTRE, TouchPhase::Ended)});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(recorder.events,
            (std::vector<std::string>{"begin@640,390", "drag@640,390", "drag@640,360", "end@640,360"}));
}

TEST_F(EventSystemTest, EachFingerIsTrackedOnItsOwn) {
  Canvas& canvas = MakeCanvas("Canvas");
  int leftClicks = 0, rightClicks = 0;
  Button& left = AddButton(canvas.GetSceneObject(), "Left", {-200, 0}, leftClicks);
  Button& right = AddButton(canvas.GetSceneObject(), "Right", {200, 0}, rightClicks);
  const Vector2 onLeft = CENTRE + Vector2(-200, 0), onRight = CENTRE + Vector2(200, 0);
  const Vector2 onWorld(50, 50);

  Touches({At(0, onLeft, TouchPhase::Began)});
  Touches(
      {At(0, onLeft, TouchPhase::Stationary), At(1, onRight, TouchPhase::Began), At(2, onWorld, TouchPhase::Began)});
  EXPECT_TRUE(left.IsPressed());
  EXPECT_TRUE(right.IsPressed());
  EXPECT_TRUE(events.IsPointerOverUi(0));
  EXPECT_TRUE(events.IsPointerOverUi(1));
  EXPECT_FALSE(events.IsPointerOverUi(2));  // this one is for the 3D world
  Touches(
      {At(0, onLeft, TouchPhase::Stationary), At(1, onRight, TouchPhase::Ended), At(2, onWorld, TouchPhase::Moved)});
  EXPECT_EQ(rightClicks, 1);
  EXPECT_EQ(leftClicks, 0);
  EXPECT_TRUE(left.IsPressed());
  // The frame a finger lifts, it still answers for where it was.
  EXPECT_TRUE(events.IsPointerOverUi(1));
  // A finger that vanishes without ending is canceled: released, no click.
  Touches({At(2, onWorld, TouchPhase::Moved)});
  EXPECT_FALSE(left.IsPressed());
  EXPECT_EQ(leftClicks, 0);
  EXPECT_EQ(events.Pointer(1), nullptr);
}

TEST_F(EventSystemTest, HitsRespectSortingOrderRaycastTargetsAndBlockingGroups) {
  Canvas& below = MakeCanvas("Below", 0);
  int clicks = 0;
  Button& button = AddButton(below.GetSceneObject(), "Button", {0, 0}, clicks);
  Canvas& above = MakeCanvas("Above", 5);
  Image& overlay = AddImage(above.GetSceneObject(), "Overlay", {1280, 720});
  auto& group = overlay.GetSceneObject().AddComponent<CanvasGroup>();

  struct Case {
    const char* name;
    bool groupBlocks;
    bool overlayIsTarget;
    int aboveOrder;
    bool buttonHit;
  } cases[] = {
      {"a blocking group over the button", true, true, 5, false},
      {"a group that lets pointers through", false, true, 5, true},
      {"an overlay that is no raycast target", true, false, 5, true},
      {"the overlay's canvas sorted below", true, true, -1, true},
  };
  for (const Case& c : cases) {
    group.blocksRaycasts = c.groupBlocks;
    overlay.raycastTarget = c.overlayIsTarget;
    above.sortingOrder = c.aboveOrder;
    const int before = clicks;
    Tap(CENTRE);
    Layout();
    SceneObject* expected = c.buttonHit ? &button.GetSceneObject() : &overlay.GetSceneObject();
    EXPECT_EQ(events.Raycast(CENTRE), expected) << c.name;
    EXPECT_EQ(clicks - before, c.buttonHit ? 1 : 0) << c.name;
  }
  // Off the button, only the full-screen overlay (when it is a target and on top) is hit.
  group.blocksRaycasts = true;
  overlay.raycastTarget = true;
  above.sortingOrder = 5;
  Layout();
  EXPECT_EQ(events.RaycastAll(CENTRE).size(), 2u);
  EXPECT_EQ(events.Raycast({10, 10}), &overlay.GetSceneObject());
  overlay.GetSceneObject().SetActive(false);
  Layout();
  EXPECT_EQ(events.Raycast({10, 10}), nullptr);
}

TEST_F(EventSystemTest, TurnedAndScaledElementsAreHitWhereTheyAreDrawn) {
  Canvas& canvas = MakeCanvas("Canvas");
  Image& bar = AddImage(canvas.GetSceneObject(), "Bar", {400, 40});
  bar.GetTransform().SetLocalEulerAngles(Vector3(0, 0, 90));  // now a tall, thin bar
  Layout();
  EXPECT_EQ(events.Raycast(CENTRE + Vector2(0, 150)), &bar.GetSceneObject());
  EXPECT_EQ(events.Raycast(CENTRE + Vector2(150, 0)), nullptr);
  bar.GetTransform().SetLocalEulerAngles(Vector3(0, 0, 0));
  bar.GetTransform().SetLocalScale(Vector3(0.5f, 0.5f, 1.0f));
  Layout();
  EXPECT_EQ(events.Raycast(CENTRE + Vector2(90, 0)), &bar.GetSceneObject());
  EXPECT_EQ(events.Raycast(CENTRE + Vector2(110, 0)), nullptr);
}

}  // namespace
}  // namespace engine
