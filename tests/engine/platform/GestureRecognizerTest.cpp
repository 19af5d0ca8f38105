/*
 * Feeds scripted pointer and wheel input through InputState into GestureRecognizer and compares
 * the taps, drag and zoom that come out. A Script collects events into frames, Play runs them in
 * order and adds up each frame's result, and the table of Cases pairs scripts with expected
 * totals. Two further tests drive the state by hand, where the gesture in progress or the screen
 * density matters. In both ways a frame goes BeginFrame, then the events, then one Update with the
 * time passed.
 */
#include "engine/platform/GestureRecognizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/InputState.h"

namespace {

using engine::Gesture;
using engine::GestureRecognizer;
using engine::InputState;
using engine::Vector2;

constexpr float FRAME = 1.0f / 60.0f;
// Script::MouseDown uses this id by itself, but Move and Up take a source, so mouse scripts must
// pass it there for the events to belong together.
constexpr int64_t MOUSE = -1;

// A stream of input frames as the platform delivers them: pointer events, wheel notches, then the frame's time.
class Script {
 public:
  Script& Down(int64_t source, Vector2 at) { return Add({Kind::Down, source, at}); }
  Script& MouseDown(Vector2 at) { return Add({Kind::MouseDown, MOUSE, at}); }
  Script& Move(int64_t source, Vector2 at) { return Add({Kind::Move, source, at}); }
  Script& Up(int64_t source, Vector2 at) { return Add({Kind::Up, source, at}); }
  Script& Cancel(int64_t source) { return Add({Kind::Cancel, source, {}}); }
  // Carries the notches in the y of the position field, which Play hands to AddScroll as the
  // scroll amount.
  Script& Wheel(float notches) { return Add({Kind::Wheel, 0, Vector2(0.0f, notches)}); }
  // Ends the frame being written.
  Script& Frame(float seconds = FRAME) {
    // Time is set on the frame being closed, then an empty one is opened. A script therefore ends
    // with one extra still frame, which Play also runs, so a result that comes a frame late is
    // still caught.
    frames.back().seconds = seconds;
    frames.push_back({});
    return *this;
  }
  // Still frames until this much time has passed.
  Script& Wait(float seconds) {
    // Rounds up to whole frames: 0.1 s gives 6. The small margin keeps rounding in the sum from
    // adding a seventh. The first of these calls closes the frame being written, along with any
    // events already in it.
    for (float waited = 0.0f; waited < seconds - 1e-6f; waited += FRAME) Frame();
    return *this;
  }

  enum class Kind { Down, MouseDown, Move, Up, Cancel, Wheel };
  struct Step {
    Kind kind;
    int64_t source;
    Vector2 at;
  };
  struct InputFrame {
    std::vector<Step> steps;
    float seconds = FRAME;
  };
  // Starts with one open frame, since Add and Frame write to the last element.
  std::vector<InputFrame> frames{InputFrame{}};

 private:
  Script& Add(Step step) {
    frames.back().steps.push_back(step);
    return *this;
  }
};

enum class Tap { Single, Double, Long };

struct Outcome {
  std::vector<Tap> taps;
  std::vector<Vector2> tapPositions;
  // Drag and zoom are sums over the whole script, so movements that cancel out leave zero.
  Vector2 drag{0.0f};
  float zoom = 0.0f;
  bool sawPinch = false;
};

// Starts from a fresh state and recognizer, so cases cannot affect each other.
Outcome Play(const Script& script) {
  InputState state;
  GestureRecognizer recognizer;
  recognizer.Configure(engine::GestureSettings{}, 96.0f / 25.4f);  // a 2 mm tap distance is 7.6 px
  Outcome outcome;
  for (const Script::InputFrame& frame : script.frames) {
    state.BeginFrame();
    for (const Script::Step& step : frame.steps) {
      switch (step.kind) {
        case Script::Kind::Down: state.PointerDown(step.source, step.at, false); break;
        case Script::Kind::MouseDown: state.PointerDown(step.source, step.at, true); break;
        case Script::Kind::Move: state.PointerMove(step.source, step.at); break;
        case Script::Kind::Up: state.PointerUp(step.source, step.at); break;
        case Script::Kind::Cancel: state.PointerCancel(step.source); break;
        case Script::Kind::Wheel: state.AddScroll(step.at); break;
      }
    }
    // Runs after the frame's events are in the state, so a press and release within one frame
    // arrive in a single update.
    const engine::GestureFrame& result = recognizer.Update(state.Touches(), state.ScrollDelta(), frame.seconds);
    for (const engine::TapEvent& tap : result.taps) {
      // A long tap is tested for first, so it would be recorded as Long even if it were also
      // marked double.
      outcome.taps.push_back(tap.isLongTap ? Tap::Long : tap.isDoubleTap ? Tap::Double : Tap::Single);
      outcome.tapPositions.push_back(tap.position);
    }
    outcome.drag += result.drag;
    outcome.zoom += result.zoom;
    outcome.sawPinch = outcome.sawPinch || recognizer.Current() == Gesture::Pinch;
  }
  return outcome;
}

struct Case {
  std::string name;
  Script script;
  std::vector<Tap> taps;
  Vector2 drag{0.0f};
  float zoom = 0.0f;
};

// Holds the finger for two frames, about 33 ms. The script is taken by value and returned, so
// nested calls read from the inside out: the innermost tap is played first.
Script TapAt(Script script, int64_t source, Vector2 at) {
  return script.Down(source, at).Frame().Frame().Up(source, at).Frame();
}

// One case a line, each script as its gesture reads:
// clang-format off
std::vector<Case> Cases() {
  const Vector2 p(100, 100);
  std::vector<Case> cases;
  cases.push_back({"tap", TapAt({}, 1, p), {Tap::Single}});
  cases.push_back({"tapWithinOneFrame", Script().Down(1, p).Up(1, p).Frame().Frame(), {Tap::Single}});
  cases.push_back({"mouseClick", Script().MouseDown(p).Frame().Up(MOUSE, p).Frame(), {Tap::Single}});
  // The finger strays √(5² + 3²) = 5.8 px, less than the 7.6 px allowed.
  cases.push_back({"jitterBelowTheTapDistance", Script().Down(1, p).Frame().Move(1, p + Vector2(5, -3)).Frame().Up(1, p + Vector2(5, -3)).Frame(), {Tap::Single}});
  // The drag reports the whole stroke, the part inside the tap distance included, and never a tap.
  cases.push_back({"dragIsNoTap",
                   Script().Down(1, p).Frame().Move(1, p + Vector2(4, 0)).Frame().Move(1, p + Vector2(20, 0)).Frame()
                       .Move(1, p + Vector2(60, -10)).Frame().Up(1, p + Vector2(60, -10)).Frame(),
                   {}, Vector2(60, -10)});
  cases.push_back({"mouseDrag", Script().MouseDown(p).Frame().Move(MOUSE, p + Vector2(0, 30)).Frame().Up(MOUSE, p + Vector2(0, 30)).Frame(), {}, Vector2(0, 30)});
  // The sum is zero, but the finger went 30 px away in between. Having become a drag, the touch
  // must not turn back into a tap by returning to its start.
  cases.push_back({"dragBackToTheStartIsNoTap",
                   Script().Down(1, p).Frame().Move(1, p + Vector2(30, 0)).Frame().Move(1, p).Frame().Up(1, p).Frame(), {}, Vector2(0, 0)});
  // A hold of a little over 0.6 s falls between the two: too long for a tap, too short for a long
  // tap.
  cases.push_back({"releasedAfterTheTapTimeIsNothing", Script().Down(1, p).Frame().Wait(0.6f).Up(1, p).Frame(), {}});
  cases.push_back({"longTapOnceWhileHeld", Script().Down(1, p).Frame().Wait(2.0f).Up(1, p).Frame(), {Tap::Long}});
  // A long tap does not use up the touch: the finger can still drag afterwards, and the full 40 px
  // are reported.
  cases.push_back({"longTapThenDrag", Script().Down(1, p).Frame().Wait(1.0f).Move(1, p + Vector2(40, 0)).Frame().Up(1, p + Vector2(40, 0)).Frame(), {Tap::Long}, Vector2(40, 0)});
  // Moving 20 px first rules out the long tap for good, even though the finger then rests for two
  // seconds.
  cases.push_back({"movedBeforeTheLongTapTime", Script().Down(1, p).Frame().Move(1, p + Vector2(20, 0)).Frame().Wait(2.0f).Up(1, p + Vector2(20, 0)).Frame(), {}, Vector2(20, 0)});
  // The first tap is reported as Single straight away, without waiting for a second, so a double
  // tap gives both entries. The 14 px between the two is close enough, while the 200 px of
  // doubleTapTooFar is not.
  cases.push_back({"doubleTap", TapAt(TapAt({}, 1, p).Wait(0.1f), 1, p + Vector2(10, 10)), {Tap::Single, Tap::Double}});
  cases.push_back({"doubleTapTooSlow", TapAt(TapAt({}, 1, p).Wait(0.35f), 1, p), {Tap::Single, Tap::Single}});
  cases.push_back({"doubleTapTooFar", TapAt(TapAt({}, 1, p), 1, p + Vector2(200, 0)), {Tap::Single, Tap::Single}});
  // The second tap completes a pair, so the third has no partner and counts as a first one again.
  cases.push_back({"thirdQuickTapStartsANewPair", TapAt(TapAt(TapAt({}, 1, p), 1, p), 1, p), {Tap::Single, Tap::Double, Tap::Single}});
  cases.push_back({"aLongTapIsNoFirstHalf", TapAt(Script().Down(1, p).Frame().Wait(1.0f).Up(1, p).Frame(), 1, p), {Tap::Long, Tap::Single}});
  cases.push_back({"canceledTouchIsNoTap", Script().Down(1, p).Frame().Cancel(1).Frame().Frame(), {}});
  // Two fingers together are a pinch, never taps: landing in one frame or one after the other.
  cases.push_back({"twoFingersTogether", Script().Down(1, p).Down(2, p + Vector2(80, 0)).Frame().Up(1, p).Up(2, p + Vector2(80, 0)).Frame(), {}});
  cases.push_back({"secondFingerSoonAfter",
                   Script().Down(1, p).Frame().Frame().Down(2, p + Vector2(80, 0)).Frame().Up(2, p + Vector2(80, 0)).Frame().Up(1, p).Frame(), {}});
  // A finger already past being a tap (holding, or dragging) does not stop another finger's tap, and loses
  // its own long tap to it.
  cases.push_back({"tapBesideAHoldingFinger",
                   TapAt(Script().Down(1, p).Frame().Wait(0.6f), 2, p + Vector2(300, 0)).Wait(1.0f).Up(1, p).Frame(), {Tap::Single}});
  cases.push_back({"tapBesideADraggingFinger",
                   TapAt(Script().Down(1, p).Frame().Move(1, p + Vector2(40, 0)).Frame(), 2, p + Vector2(300, 0)).Up(1, p + Vector2(40, 0)).Frame(),
                   {Tap::Single}, Vector2(40, 0)});
  // Spread from 100 px to 200 px in one frame, then back to 100 px.
  cases.push_back({"pinchOut", Script().Down(1, p).Down(2, p + Vector2(100, 0)).Frame().Move(1, p - Vector2(50, 0)).Move(2, p + Vector2(150, 0)).Frame()
                                   .Up(1, p - Vector2(50, 0)).Up(2, p + Vector2(150, 0)).Frame(), {}, Vector2(0.0f), 1.0f});
  // Zoom is the new spread over the old one, minus one: 100 / 200 - 1 = -0.5, where pinchOut gives
  // 200 / 100 - 1 = 1.
  cases.push_back({"pinchIn", Script().Down(1, p).Down(2, p + Vector2(200, 0)).Frame().Move(1, p + Vector2(50, 0)).Move(2, p + Vector2(150, 0)).Frame()
                                  .Up(1, p + Vector2(50, 0)).Up(2, p + Vector2(150, 0)).Frame(), {}, Vector2(0.0f), -0.5f});
  // A finger leaving and another joining starts from the new pair's spread (300 px here, then 600 px): no jump.
  cases.push_back({"pairChangeDoesNotJump", Script().Down(1, p).Down(2, p + Vector2(100, 0)).Frame().Up(1, p).Frame()
                                               .Down(3, p + Vector2(400, 0)).Frame().Move(3, p + Vector2(700, 0)).Frame()
                                               .Up(2, p + Vector2(100, 0)).Up(3, p + Vector2(700, 0)).Frame(),
                   {}, Vector2(0.0f), 1.0f});
  // Each notch is worth 0.1, so two forward and one back leave 0.1.
  cases.push_back({"wheelZooms", Script().Wheel(2.0f).Frame().Wheel(-1.0f).Frame(), {}, Vector2(0.0f), 0.1f});
  return cases;
}
// clang-format on

TEST(PlatformGestureRecognizerTest, ScriptedStreamsGiveTheirGestures) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Outcome outcome = Play(c.script);
    // Compares order as well as number, so an extra, missing or swapped tap fails the case.
    EXPECT_EQ(outcome.taps, c.taps);
    EXPECT_NEAR(outcome.drag.x, c.drag.x, 1e-4f);
    EXPECT_NEAR(outcome.drag.y, c.drag.y, 1e-4f);
    EXPECT_NEAR(outcome.zoom, c.zoom, 1e-5f);
  }
}

TEST(PlatformGestureRecognizerTest, TapsReportWhereTheFingerLifted) {
  // The second of waiting and the distance between the points keep the two taps from forming a
  // pair.
  const Outcome outcome = Play(TapAt(TapAt({}, 1, Vector2(10, 20)).Wait(1.0f), 4, Vector2(300, 200)));
  ASSERT_EQ(outcome.tapPositions.size(), 2u);
  EXPECT_EQ(outcome.tapPositions[0], Vector2(10, 20));
  EXPECT_EQ(outcome.tapPositions[1], Vector2(300, 200));
}

TEST(PlatformGestureRecognizerTest, TheCurrentGestureFollowsTheFingers) {
  InputState state;
  GestureRecognizer recognizer;
  // Only runs the update. BeginFrame has to be called before the events of each new frame, which
  // is why the steps below do it themselves.
  auto frame = [&] { recognizer.Update(state.Touches(), state.ScrollDelta(), FRAME); };
  frame();
  EXPECT_EQ(recognizer.Current(), Gesture::None);
  state.BeginFrame();
  state.PointerDown(1, Vector2(100, 100), false);
  frame();
  EXPECT_EQ(recognizer.Current(), Gesture::Press);
  state.BeginFrame();
  state.PointerMove(1, Vector2(150, 100));
  frame();
  EXPECT_EQ(recognizer.Current(), Gesture::Drag);
  state.BeginFrame();
  state.PointerDown(2, Vector2(300, 100), false);
  frame();
  EXPECT_EQ(recognizer.Current(), Gesture::Pinch);
  EXPECT_EQ(recognizer.FingersDown(), 2);
  EXPECT_EQ(recognizer.LastFrame().drag, Vector2(0.0f));  // no drag while two fingers are down
  state.BeginFrame();
  state.PointerUp(2, Vector2(300, 100));
  // Finger 1 moves in the very frame in which finger 2 lifts. The next move, from 160 to 170, must
  // then give 10 px, not the 20 px since the pinch began at 150.
  state.PointerMove(1, Vector2(160, 100));
  frame();
  state.BeginFrame();
  state.PointerMove(1, Vector2(170, 100));
  frame();
  EXPECT_EQ(recognizer.Current(), Gesture::Drag);
  EXPECT_EQ(recognizer.LastFrame().drag, Vector2(10, 0));  // the lone finger drags on from where it is
  state.BeginFrame();
  state.PointerUp(1, Vector2(170, 100));
  frame();
  // One still frame follows the lift before None is expected; the gesture during the lifting frame
  // itself is not checked.
  state.BeginFrame();
  frame();
  EXPECT_EQ(recognizer.Current(), Gesture::None);
}

TEST(PlatformGestureRecognizerTest, TheTapDistanceScalesWithTheScreenDensity) {
  // 20 px is a drag at 96 dpi (2 mm = 7.6 px) and a tap at 480 dpi (2 mm = 37.8 px).
  InputState state;
  for (const float dpi : {96.0f, 480.0f}) {
    GestureRecognizer recognizer;
    // Pixels per millimetre, from 25.4 mm to the inch: 96 dpi gives 3.8 and 480 dpi gives 18.9.
    recognizer.Configure(engine::GestureSettings{}, dpi / 25.4f);
    int taps = 0;
    auto frame = [&] {
      taps += static_cast<int>(recognizer.Update(state.Touches(), Vector2(0.0f), FRAME).taps.size());
    };
    state.BeginFrame();
    state.PointerDown(1, Vector2(100, 100), false);
    frame();
    state.BeginFrame();
    // The 20 px come with the lift itself, without a move before it, so the recognizer must
    // measure the distance at the release position too.
    state.PointerUp(1, Vector2(120, 100));
    frame();
    // A last frame without events picks up a tap reported late. It also leaves the shared state
    // without a finger down before the next density is tried.
    state.BeginFrame();
    frame();
    EXPECT_EQ(taps, dpi > 100.0f ? 1 : 0) << dpi;
  }
}

}  // namespace
