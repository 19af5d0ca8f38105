#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shed/BuildInteractable.h"
#include "game/shed/ViewpointLink.h"
#include "tests/game/shed/ShedFixture.h"

namespace shed_test {
namespace {

using engine::Vector2;
using engine::Vector3;

class ShedInputTest : public ShedFixture {
 protected:
  void SetUp() override {
    ShedFixture::SetUp();
    if (HasFatalFailure()) return;
    bench = &Get<game::BuildInteractable>("/Workbench");
    flashlight = &Object("/Standing Point/Main Camera/Flashlight");
    // Past the opening's first 0.3 s, so the first tap is no double tap.
    Frames(10);
  }
  Vector3 BenchPoint() const { return TapPoint(*bench); }

  game::BuildInteractable* bench = nullptr;
  engine::SceneObject* flashlight = nullptr;
};

TEST_F(ShedInputTest, TheShedStartsWithTheFlashlightOffAndNothingInUse) {
  EXPECT_FALSE(flashlight->ActiveSelf());
  EXPECT_FALSE(input->FlashlightActive());
  EXPECT_FALSE(input->IsUsingInteractable());
  EXPECT_TRUE(input->FlashlightAllowed());
  EXPECT_FLOAT_EQ(camera->fieldOfView, game::ShedInputManager::UNZOOMED_FIELD_OF_VIEW);
}

// Two taps closer than 0.3 s toggle the light wherever they land; a slower pair does not, nor does a quick one
// while the objects forbid it, though that one still restarts the window.
TEST_F(ShedInputTest, DoubleTapsWithinTheWindowToggleTheFlashlight) {
  int toggles = 0;
  input->onFlashlightToggled.Subscribe([&] { ++toggles; });
  struct Case {
    int framesBetween;
    bool allowed;
    bool toggles;
  };
  // Frames from one tap's release to the next one's.
  for (const Case& c : {Case{6, true, true}, Case{8, true, true}, Case{10, true, false}, Case{20, true, false},
                        Case{6, false, false}}) {
    const bool before = input->FlashlightActive();
    const int raisedBefore = toggles;
    input->SetFlashlightAllowed(c.allowed);
    TapNothing();
    Frames(c.framesBetween - TAP_FRAMES);
    TapNothing();
    EXPECT_EQ(input->FlashlightActive(), before != c.toggles) << c.framesBetween << " frames apart";
    EXPECT_EQ(toggles - raisedBefore, c.toggles ? 1 : 0);
    input->SetFlashlightAllowed(true);
    Frames(12);
  }
  // The refused pair's second tap started a new window: a tap right after it toggles.
  input->SetFlashlightAllowed(false);
  TapNothing();
  Frames(4);
  TapNothing();
  input->SetFlashlightAllowed(true);
  const bool before = input->FlashlightActive();
  Frames(4);
  TapNothing();
  EXPECT_NE(input->FlashlightActive(), before);
}

// A double tap on an object both uses it and, on the first of the two, toggles nothing; the object's
// interaction mode then refuses the second tap's toggle.
TEST_F(ShedInputTest, ADoubleTapOnTheBenchEntersItWithoutTogglingTheLight) {
  TapOn(BenchPoint());
  EXPECT_TRUE(input->IsUsingInteractable());
  Frames(1);
  TapOn(BenchPoint());
  EXPECT_FALSE(input->FlashlightActive());
}

TEST_F(ShedInputTest, TapsUseOnlyUiLayerCollidersTaggedInteractable) {
  const Vector2 onBench = ScreenPoint(BenchPoint());
  const Vector3 eye = camera->GetTransform().Position();
  const Vector3 between = eye + (BenchPoint() - eye) * 0.5f;
  engine::SceneObject& blocker = Create("Blocker");
  blocker.GetTransform().SetPosition(between);
  blocker.AddComponent<engine::BoxCollider>().SetSize(Vector3(0.5f));
  Frames(1);

  // A collider on another layer neither blocks nor receives the tap.
  TapAt(onBench);
  EXPECT_TRUE(input->IsUsingInteractable());
  bench->ExitInteractionMode();
  Frames(2);

  // One on the "UI" layer without the tag takes the tap and uses nothing.
  blocker.SetLayer(engine::PhysicsLayers::UI);
  Frames(1);
  TapAt(onBench);
  EXPECT_FALSE(input->IsUsingInteractable());
  EXPECT_FALSE(bench->viewpointLink->ViewpointActive());
}

class ShedZoomTest : public ShedInputTest {
 protected:
  void Finger(int64_t id, bool down) {
    if (down) state.PointerDown(id, Vector2(400.0f + 100.0f * static_cast<float>(id), 300.0f), false);
    else state.PointerUp(id, Vector2(400.0f + 100.0f * static_cast<float>(id), 300.0f));
  }
  // A frame's input is read at its start: set the fingers, then run steps.
  void Hold(int steps) { Steps(steps); }
};

TEST_F(ShedZoomTest, TwoFingersZoomOnlyWithTheFlashlightAndOneHoldsAFullZoom) {
  // Without the light two fingers do nothing.
  Finger(1, true);
  Finger(2, true);
  Hold(60);
  EXPECT_EQ(input->currentZoom, 0.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
  Finger(1, false);
  Finger(2, false);
  Hold(2);

  input->ToggleFlashlight();
  Finger(1, true);
  Finger(2, true);
  Hold(1);  // the target is set in this frame's update; the zoom moves from the next step on
  Hold(48);
  EXPECT_FALSE(input->ZoomedIn());
  // 50 steps of 0.02 in single precision land a hair short of 1: the 51st settles it.
  Hold(2);
  EXPECT_NEAR(input->currentZoom, 1.0f, 1e-6f);
  Hold(1);
  EXPECT_TRUE(input->ZoomedIn());
  EXPECT_FLOAT_EQ(camera->fieldOfView, 20.0f);

  // One finger lifted keeps the zoom; so does switching the light off while that finger stays.
  Finger(2, false);
  Hold(30);
  EXPECT_TRUE(input->ZoomedIn());
  input->ToggleFlashlight();
  Hold(30);
  EXPECT_TRUE(input->ZoomedIn());
  EXPECT_FLOAT_EQ(camera->fieldOfView, 20.0f);

  // Both lifted: back to 60° over 50 steps.
  Finger(1, false);
  Hold(26);
  EXPECT_GT(camera->fieldOfView, 20.0f);
  EXPECT_LT(camera->fieldOfView, 60.0f);
  Hold(27);
  EXPECT_EQ(input->currentZoom, 0.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 60.0f);
}

// With no finger on the screen the mouse wheel stands in for the pinch: in while the light is on, out again
// on the wheel's way back or when the light goes off.
TEST_F(ShedZoomTest, TheMouseWheelZoomsWhileTheFlashlightShines) {
  input->HandlePinch(1.0f);
  Hold(60);
  EXPECT_EQ(input->currentZoom, 0.0f);

  input->ToggleFlashlight();
  input->HandlePinch(1.0f);
  Hold(52);
  EXPECT_TRUE(input->ZoomedIn());
  input->HandlePinch(-1.0f);
  Hold(52);
  EXPECT_EQ(input->currentZoom, 0.0f);

  input->HandlePinch(1.0f);
  Hold(52);
  input->ToggleFlashlight();
  Hold(52);
  EXPECT_EQ(input->currentZoom, 0.0f);
}

class ShedLookTest : public ShedInputTest {
 protected:
  // A screen-space image under the point, as a menu screen's button would be.
  engine::SceneObject& InterfaceAt(const Vector2& point) {
    engine::SceneObject& root = Create("Test Canvas");
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>();
    engine::SceneObject& image = Create("Button", &root);
    auto& rect = image.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = Vector2(0.0f);
    rect.anchoredPosition = point;
    rect.sizeDelta = Vector2(120.0f);
    image.AddComponent<engine::Image>();
    return image;
  }
  // Presses at the start, drags by `move` over `frames` frames, and lifts; returns the yaw turned.
  float Drag(Vector2 start, Vector2 move, int frames = 6) {
    const float yawBefore = rig->GetTransform().LocalEulerAngles().y;
    state.PointerDown(1, start, false);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      state.PointerMove(1, start + move * (static_cast<float>(i) / static_cast<float>(frames)));
      Frames(1);
    }
    state.PointerUp(1, start + move);
    Frames(40);
    float turned = rig->GetTransform().LocalEulerAngles().y - yawBefore;
    if (turned > 180.0f) turned -= 360.0f;
    if (turned < -180.0f) turned += 360.0f;
    return turned;
  }
};

TEST_F(ShedLookTest, ADragTurnsTheViewTheOtherWayAndCoastsToRest) {
  const float turned = Drag(Vector2(600.0f, 300.0f), Vector2(200.0f, 0.0f));
  // A finger moving right turns the view left; the turn comes from the coasting speed, so it is more than
  // the drag's own share.
  EXPECT_LT(turned, -10.0f);
  EXPECT_NEAR(rig->velocityX, 0.0f, 0.01f);
  EXPECT_NEAR(rig->GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(ShedLookTest, ADragThatBeganOnTheInterfaceDoesNotTurnTheViewUntilLifted) {
  const Vector2 start(600.0f, 300.0f);
  engine::SceneObject& button = InterfaceAt(start);
  EXPECT_FLOAT_EQ(Drag(start, Vector2(300.0f, 0.0f)), 0.0f);
  // The next drag, begun on the 3D view, turns it.
  EXPECT_LT(Drag(Vector2(200.0f, 500.0f), Vector2(200.0f, 0.0f)), -10.0f);
  // Elements tagged to be ignored do not count as interface.
  button.SetTag(game::ShedCameraOperator::IGNORE_UI_RAYCAST_TAG);
  EXPECT_LT(Drag(start, Vector2(200.0f, 0.0f)), -10.0f);
}

TEST_F(ShedLookTest, AtFullZoomTheSameDragTurnsAThirdAsFar) {
  const float unzoomed = Drag(Vector2(600.0f, 300.0f), Vector2(150.0f, 0.0f));
  // The wheel holds a full zoom while the finger drags.
  input->ToggleFlashlight();
  input->HandlePinch(1.0f);
  Steps(55);
  ASSERT_TRUE(input->ZoomedIn());
  const float zoomed = Drag(Vector2(600.0f, 300.0f), Vector2(150.0f, 0.0f));
  EXPECT_NEAR(zoomed / unzoomed, 1.0f / 3.0f, 1e-3f);
}

TEST_F(ShedLookTest, PitchStopsAt88DegreesBelowAndAboveTheHorizon) {
  for (int i = 0; i < 30; ++i) {
    rig->velocityY = 20.0f;
    Steps(1);
  }
  EXPECT_NEAR(rig->GetTransform().LocalEulerAngles().x, 88.0f, 0.01f);
  for (int i = 0; i < 60; ++i) {
    rig->velocityY = -20.0f;
    Steps(1);
  }
  EXPECT_NEAR(rig->GetTransform().LocalEulerAngles().x, 272.0f, 0.01f);
}

}  // namespace
}  // namespace shed_test
