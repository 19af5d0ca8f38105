/*
 * Feeds pointer and scroll events to a TouchInputController and checks which clicks, drags and
 * zooms it raises. The fixture installs its own InputState as the input source, creates the
 * controller on an object in a headless engine, and records its events in three lists that the
 * tests compare. Time passes only through Frame(), at 30 frames a second, so durations are counted
 * in frames. A test calls BeginFrame once before its first event; after that Frame() opens the
 * next input frame itself.
 */
#include "engine/platform/TouchInputController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/platform/DeviceBackend.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputState.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/reflect/AssetRegistry.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/Prefab.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Gesture;
using engine::TouchInputController;
using engine::Vector2;
using engine::Vector3;

// A device with a chosen pixel density and nothing else: the other calls do nothing or report
// failure.
class DenseScreen : public engine::DeviceBackend {
 public:
  void Vibrate(float, float) override {}
  bool OpenUrl(const std::string&) override { return false; }
  void SetKeepScreenAwake(bool) override {}
  float ScreenDpi() override { return dpi; }
  float dpi = 480.0f;
};

// The controller in a headless engine, fed through the platform's input source as the window would feed it.
class TouchInputControllerTest : public testing_support::HeadlessFixture {
 protected:
  struct Click {
    Vector3 position;
    bool isDoubleClick;
    bool isLongTap;
  };

  void SetUp() override {
    controller = &Create("Touch").AddComponent<TouchInputController>();
    controller->onClick.Subscribe([this](Vector3 at, bool isDouble, bool isLong) {
      clicks.push_back({at, isDouble, isLong});
    });
    controller->onDrag.Subscribe([this](Vector2 delta) { drags.push_back(delta); });
    controller->onPinch.Subscribe([this](float zoom) { pinches.push_back(zoom); });
  }

  // Steps the engine first and opens the next input frame afterwards, so events fed before the
  // call are still fresh when the controller reads them. The other way round, BeginFrame would
  // clear edges and movement before the controller saw them.
  void Frame() {
    StepFrames(1);
    input.BeginFrame();
  }

  engine::InputState input;
  // Declared after input, so it is built after it and destroyed before it, and the global source
  // does not outlive the state it points to.
  engine::ScopedInputSource source{input};
  TouchInputController* controller = nullptr;
  std::vector<Click> clicks;
  std::vector<Vector2> drags;
  std::vector<float> pinches;
};

TEST_F(TouchInputControllerTest, RaisesClicksDragsAndZoomsFromTheInput) {
  input.BeginFrame();
  input.PointerDown(-1, Vector2(40, 50), true);
  Frame();
  EXPECT_EQ(controller->CurrentGesture(), Gesture::Press);
  input.PointerUp(-1, Vector2(40, 50));
  Frame();
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].position, Vector3(40, 50, 0));
  EXPECT_FALSE(clicks[0].isDoubleClick);
  EXPECT_FALSE(clicks[0].isLongTap);
  input.PointerDown(-1, Vector2(42, 50), true);
  Frame();
  input.PointerUp(-1, Vector2(42, 50));
  Frame();
  // The first tap was reported at once and not held back to wait for a second. A double tap
  // therefore raises two clicks, a plain one and then one marked double.
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_TRUE(clicks[1].isDoubleClick);

  // A finger dragged: the events carry each frame's movement, and no click.
  input.PointerDown(3, Vector2(100, 100), false);
  Frame();
  input.PointerMove(3, Vector2(130, 90));
  Frame();
  EXPECT_TRUE(controller->IsDragging());
  EXPECT_EQ(controller->DragDelta(), Vector2(30, -10));
  input.PointerMove(3, Vector2(135, 90));
  Frame();
  input.PointerUp(3, Vector2(135, 90));
  Frame();
  // Two entries for four frames of the gesture: the press and the release at an unchanged position
  // add no empty drag.
  EXPECT_EQ(drags, (std::vector<Vector2>{Vector2(30, -10), Vector2(5, 0)}));
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_EQ(controller->CurrentGesture(), Gesture::None);
  EXPECT_TRUE(pinches.empty());

  // The wheel shares onPinch with two-finger zooming: one notch up arrives as wheelZoomPerNotch.
  input.AddScroll(Vector2(0, 1));
  Frame();
  ASSERT_EQ(pinches.size(), 1u);
  EXPECT_FLOAT_EQ(pinches[0], controller->wheelZoomPerNotch);
}

TEST_F(TouchInputControllerTest, LongTapIsReportedOnceWhileHeld) {
  input.BeginFrame();
  input.PointerDown(1, Vector2(10, 10), false);
  for (int i = 0; i < 60; ++i) Frame();  // two seconds at 30 frames a second
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_TRUE(clicks[0].isLongTap);
  input.PointerUp(1, Vector2(10, 10));
  Frame();
  // The long tap already used up this touch, so lifting the finger must not add a plain click.
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(TouchInputControllerTest, TheTapDistanceFollowsTheScreenDensity) {
  DenseScreen screen;
  // The backend is global and screen is a local, so the previous one is kept to be put back before
  // screen goes away.
  engine::DeviceBackend* previous = engine::Device::SetBackend(&screen);
  // 20 px is 1 mm at 480 dpi: still a tap there, a drag at the desktop's 96.
  for (const float dpi : {480.0f, 96.0f}) {
    screen.dpi = dpi;
    input.BeginFrame();
    input.PointerDown(1, Vector2(100, 100), false);
    Frame();
    // The finger moves 20 px in the release itself, with no PointerMove before it. At 96 dpi that
    // is 20 / 96 * 25.4, about 5.3 mm, and the movement must still come out as a drag of (20, 0).
    input.PointerUp(1, Vector2(120, 100));
    Frame();
    Frame();
    for (int i = 0; i < 30; ++i) Frame();  // no double tap between the rounds
  }
  // Put back before the ASSERT below, which returns on failure and would otherwise leave the
  // global pointing at a dead local.
  engine::Device::SetBackend(previous);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(drags, (std::vector<Vector2>{Vector2(20, 0)}));
}

TEST_F(TouchInputControllerTest, AFingerHeldWhileDisabledIsNoTapAfter) {
  input.BeginFrame();
  input.PointerDown(1, Vector2(10, 10), false);
  Frame();
  // The frame run while disabled must make the controller forget the press. The release comes
  // after it is enabled again and would otherwise complete a tap.
  controller->SetEnabled(false);
  Frame();
  controller->SetEnabled(true);
  input.PointerUp(1, Vector2(10, 10));
  Frame();
  EXPECT_TRUE(clicks.empty());
}

TEST_F(TouchInputControllerTest, ThresholdsComeFromContent) {
  // Must come before the load, since content names the component by its type name and an
  // unregistered name is an error.
  engine::RegisterPlatformTypes();
  engine::AssetRegistry registry;
  const engine::LoadResult loaded =
      registry.LoadFiles({{"prefabs/Touch.json", "content/prefabs/Touch.json", R"({"prefab": {
      "name": "Touch", "components": [{"type": "TouchInputController", "fields": {"longTapSeconds": 0.2, "doubleTapSeconds": 0.5}}]}})"}});
  ASSERT_TRUE(loaded.ok) << (loaded.errors.empty() ? std::string() : loaded.errors.front());
  engine::SceneObject* copy = engine::Instantiate(*registry.Find<engine::Prefab>("prefabs/Touch"));
  ASSERT_NE(copy, nullptr);
  auto* authored = copy->GetComponent<TouchInputController>();
  ASSERT_NE(authored, nullptr);
  EXPECT_FLOAT_EQ(authored->longTapSeconds, 0.2f);
  EXPECT_FLOAT_EQ(authored->doubleTapSeconds, 0.5f);
  // The content does not mention this field, so it keeps its default, which must match that of
  // GestureSettings.
  EXPECT_FLOAT_EQ(authored->tapMaxDistanceMm, engine::GestureSettings{}.tapMaxDistanceMm);

  // The authored long-tap time applies: 0.2 s is a long tap in seven frames.
  int longTaps = 0;
  // The fixture's own controller sees the same finger. Counting on the authored one's event keeps
  // its clicks out of this total.
  authored->onClick.Subscribe([&](Vector3, bool, bool isLong) { longTaps += isLong ? 1 : 0; });
  input.BeginFrame();
  input.PointerDown(1, Vector2(10, 10), false);
  // Eight frames are about 0.27 s, past the 0.2 s limit. The count of exactly 1 also shows that
  // the remaining frames do not repeat the report.
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(longTaps, 1);
}

}  // namespace
