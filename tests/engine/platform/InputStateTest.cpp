/*
 * Drives an InputState by hand, with no window or engine, to pin down how raw key, pointer and
 * gamepad events turn into per-frame answers. BeginFrame opens a frame and clears the last one's
 * edges and movement, the setters then feed it events, and the getters can be read straight after.
 * The order matters: an edge or an ended touch can be read until the next BeginFrame and is gone
 * after it. The last test puts the same state behind the static Input calls.
 */
#include "engine/platform/InputState.h"

#include <gtest/gtest.h>

#include "engine/platform/Input.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::InputState;
using engine::Key;
using engine::TouchPhase;
using engine::Vector2;

TEST(PlatformInputStateTest, KeyDownHeldAndUpFollowTheFrames) {
  InputState state;
  state.BeginFrame();
  state.SetKey(Key::Space, true);
  EXPECT_TRUE(state.GetKeyDown(Key::Space));
  EXPECT_TRUE(state.GetKey(Key::Space));
  EXPECT_FALSE(state.GetKeyUp(Key::Space));

  state.BeginFrame();
  state.SetKey(Key::Space, true);  // a key repeat is not a new press
  EXPECT_FALSE(state.GetKeyDown(Key::Space));
  EXPECT_TRUE(state.GetKey(Key::Space));

  // The release edge lasts for one frame: it shows here, and the next BeginFrame clears it
  // although no further event arrives.
  state.BeginFrame();
  state.SetKey(Key::Space, false);
  EXPECT_TRUE(state.GetKeyUp(Key::Space));
  EXPECT_FALSE(state.GetKey(Key::Space));

  state.BeginFrame();
  EXPECT_FALSE(state.GetKeyUp(Key::Space));
  EXPECT_FALSE(state.AnyKeyDown());
}

// The down and up edges are kept apart from the held state. A tap shorter than a frame therefore
// still counts as a press, while GetKey already reads false.
TEST(PlatformInputStateTest, PressAndReleaseInOneFrameReportsBothEdgesButNoHold) {
  InputState state;
  state.BeginFrame();
  state.SetKey(Key::W, true);
  state.SetKey(Key::W, false);
  EXPECT_TRUE(state.GetKeyDown(Key::W));
  EXPECT_TRUE(state.GetKeyUp(Key::W));
  EXPECT_FALSE(state.GetKey(Key::W));
}

TEST(PlatformInputStateTest, TouchPhasesAdvanceAndATapWithinOneFrameIsNotLost) {
  InputState state;
  state.BeginFrame();
  state.PointerDown(7, Vector2(10, 20), false);
  ASSERT_EQ(state.Touches().size(), 1u);
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Began);
  // The 7 passed in is the caller's pointer id. Readers see a separate small finger id, which
  // starts from 0.
  EXPECT_EQ(state.Touches()[0].fingerId, 0);

  state.BeginFrame();
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Stationary);
  state.PointerMove(7, Vector2(15, 18));
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Moved);
  // The delta is new minus old position: 15 - 10 = 5 and 18 - 20 = -2.
  EXPECT_EQ(state.Touches()[0].deltaPosition, Vector2(5, -2));

  // A resting finger sends no events, so BeginFrame itself must clear the delta and the Moved
  // phase, or the last movement would be read again.
  state.BeginFrame();
  EXPECT_EQ(state.Touches()[0].deltaPosition, Vector2(0, 0));
  state.PointerUp(7, Vector2(15, 18));
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Ended);
  state.BeginFrame();
  EXPECT_TRUE(state.Touches().empty());

  // Down and up in the same frame: Began now, Ended next frame, then gone.
  state.PointerDown(9, Vector2(1, 1), true);
  // The release is held back while the touch is still Began, so readers get a whole frame to see
  // the press. Its position is not lost: the next frame reports Ended at (2, 1), where the finger
  // left.
  state.PointerUp(9, Vector2(2, 1));
  ASSERT_EQ(state.Touches().size(), 1u);
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Began);
  EXPECT_TRUE(state.Touches()[0].fromMouse);
  state.BeginFrame();
  ASSERT_EQ(state.Touches().size(), 1u);
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(state.Touches()[0].position, Vector2(2, 1));
  state.BeginFrame();
  EXPECT_TRUE(state.Touches().empty());
}

TEST(PlatformInputStateTest, FingerIdsAreTheLowestFreeAndStayWithTheirTouch) {
  InputState state;
  state.BeginFrame();
  state.PointerDown(100, Vector2(0, 0), false);
  state.PointerDown(-1, Vector2(5, 5), true);  // the mouse joins as a touch
  state.PointerDown(200, Vector2(9, 9), false);
  ASSERT_EQ(state.Touches().size(), 3u);
  EXPECT_EQ(state.Touches()[1].fingerId, 1);
  EXPECT_EQ(state.Touches()[2].fingerId, 2);

  state.BeginFrame();
  state.PointerUp(100, Vector2(0, 0));
  // An ended touch keeps its slot and its finger id for the frame in which it ends. This second
  // BeginFrame drops it and so frees id 0.
  state.BeginFrame();
  ASSERT_EQ(state.Touches().size(), 2u);
  // The new touch goes to the end of the list yet takes id 0, so an index into Touches() is not a
  // finger id. The two older touches move down one index and keep ids 1 and 2.
  state.PointerDown(300, Vector2(3, 3), false);
  ASSERT_EQ(state.Touches().size(), 3u);
  EXPECT_EQ(state.Touches()[0].fingerId, 1);
  EXPECT_EQ(state.Touches()[1].fingerId, 2);
  EXPECT_EQ(state.Touches()[2].fingerId, 0);  // the freed id is taken again
}

TEST(PlatformInputStateTest, ReleaseAllReportsUpsAndCancelsTouchesSoNothingSticks) {
  InputState state;
  state.BeginFrame();
  state.SetKey(Key::Right, true);
  state.SetGamepadButton(0, GamepadButton::A, true);
  state.SetGamepadAxis(0, GamepadAxis::LeftX, 0.8f);
  state.PointerDown(1, Vector2(4, 4), false);
  // The new frame makes the input count as held from before, so the ups checked below come from
  // ReleaseAll and not from leftover edges of the press.
  state.BeginFrame();
  state.ReleaseAll();
  EXPECT_FALSE(state.GetKey(Key::Right));
  EXPECT_TRUE(state.GetKeyUp(Key::Right));
  EXPECT_TRUE(state.GetGamepadButtonUp(GamepadButton::A));
  EXPECT_EQ(state.GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
  ASSERT_EQ(state.Touches().size(), 1u);
  EXPECT_EQ(state.Touches()[0].phase, TouchPhase::Canceled);
  state.BeginFrame();
  EXPECT_TRUE(state.Touches().empty());
}

TEST(PlatformInputStateTest, GamepadsMergeAndAnUnpluggedPadReleasesItsButtons) {
  InputState state;
  state.BeginFrame();
  state.SetGamepadAxis(0, GamepadAxis::LeftX, 0.3f);
  state.SetGamepadAxis(1, GamepadAxis::LeftX, -0.9f);
  state.SetGamepadAxis(1, GamepadAxis::LeftY, 0.1f);          // inside the dead zone
  state.SetGamepadAxis(0, GamepadAxis::RightTrigger, -0.5f);  // triggers never read negative
  state.SetGamepadButton(1, GamepadButton::B, true);
  EXPECT_EQ(state.GamepadCount(), 2);
  // The pads are merged by the strongest deflection, not by a sum: 0.3 and -0.9 give -0.9, where
  // adding would give -0.6. A value outside the dead zone comes through unscaled.
  EXPECT_FLOAT_EQ(state.GetGamepadAxis(GamepadAxis::LeftX), -0.9f);
  EXPECT_EQ(state.GetGamepadAxis(GamepadAxis::LeftY), 0.0f);
  EXPECT_EQ(state.GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);
  EXPECT_TRUE(state.GetGamepadButtonDown(GamepadButton::B));

  state.BeginFrame();
  state.RemoveGamepad(1);
  EXPECT_FALSE(state.GetGamepadButton(GamepadButton::B));
  EXPECT_TRUE(state.GetGamepadButtonUp(GamepadButton::B));
  // Pad 0 never stopped reporting 0.3. Once the stronger pad is gone, its value shows again
  // without a new event.
  EXPECT_FLOAT_EQ(state.GetGamepadAxis(GamepadAxis::LeftX), 0.3f);
}

TEST(PlatformInputStateTest, InputReadsTheInstalledSourceAndNothingWithoutOne) {
  // The source is global to the process, so this test relies on no earlier one having left a
  // source installed.
  ASSERT_EQ(engine::Input::Source(), nullptr);
  EXPECT_FALSE(engine::Input::GetKey(Key::A));
  EXPECT_EQ(engine::Input::TouchCount(), 0);
  EXPECT_EQ(engine::Input::GetTouch(3).fingerId, 0);  // out of range: a blank touch, not a crash
  // Declared outside the block so that it outlives the scope that points Input at it.
  InputState state;
  {
    engine::ScopedInputSource scoped(state);
    state.BeginFrame();
    state.SetKey(Key::A, true);
    state.PointerDown(1, Vector2(2, 3), false);
    EXPECT_TRUE(engine::Input::GetKeyDown(Key::A));
    EXPECT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).position, Vector2(2, 3));
  }
  EXPECT_EQ(engine::Input::Source(), nullptr);
  // The state still holds A as pressed. The false answer comes from the source being gone, not
  // from a release.
  EXPECT_FALSE(engine::Input::GetKey(Key::A));
}

}  // namespace
