/*
 * Drives the pedal that starts the propeller and checks when it can be dragged, how its icon
 * travels and what locks it in. Most tests lift the bicycle, wait out the start delay and then
 * call the drag handlers directly with pointers placed relative to the pedal's home; one sends
 * touches through an event system instead. Frames between the steps matter, because the pedal
 * notices a change between ground and air when a frame runs. A device backend that counts
 * vibrations is in place for the whole of each test.
 */
#include "engine/core/Rotation.h"
#include "engine/platform/Device.h"
#include "engine/platform/DeviceBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "game/ui/gameplay/PedalController.h"
#include "tests/game/ui/gameplay/GameplayFixture.h"

namespace gameplay_test {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr const char* TRACK = "Safe/Controls/PedalTrack/";

// Takes the place of the real device and counts vibration calls, whatever their arguments.
class CountingDevice : public engine::DeviceBackend {
 public:
  void Vibrate(float, float) override { ++vibrations; }
  bool OpenUrl(const std::string&) override { return false; }
  void SetKeepScreenAwake(bool) override {}
  int vibrations = 0;
};

class PedalControllerTest : public GameplayFixture {
 protected:
  void SetUp() override {
    // Installed before the scene is built, so a vibration during setup would count too and break
    // the later checks for exact totals.
    previousDevice = engine::Device::SetBackend(&device);
    GameplayFixture::SetUp();
    if (HasFatalFailure()) return;
    pedal = &Get<game::PedalController>(std::string(TRACK) + "Pedal");
    propeller = &Get<engine::Image>(std::string(TRACK) + "Propeller");
    // Holds for the layout at setup only. Pointer builds on it, so a test that resizes the screen
    // has to refresh it.
    home = pedal->defaultPos;
    destination = Object(std::string(TRACK) + "PedalDestination").GetTransform().Position();
    // The tests divide by this height and treat upward travel as progress, so it must be positive.
    ASSERT_GT(destination.y, home.y);
  }
  void TearDown() override {
    GameplayFixture::TearDown();
    // The installed backend is a member of this fixture, so the previous one has to be back before
    // the fixture is destroyed. The base teardown still runs with the counting one.
    engine::Device::SetBackend(previousDevice);
  }

  // Held still high above the ground; the wheels notice at their next steps.
  void Aloft() {
    // A kinematic body isn't pulled down by gravity. Tests that go on to reset the bicycle clear
    // this first.
    body->SetIsKinematic(true);
    bike->GetTransform().SetPositionAndRotation(Vector3(bike->GetTransform().Position().x, 200.0f, 50.0f),
                                                engine::Rotation::Identity());
    Steps(3);
    ASSERT_TRUE(bike->IsInAir());
  }
  // Past the attempt's first second, when the pedal starts to respond.
  void PastStart() {
    while (records->LevelTime() <= game::PedalController::START_DELAY) UiFrames(1);
    // One more frame, so that the pedal has run with the level time already past the delay.
    UiFrames(1);
  }

  // A pointer on the pedal at home plus offset, in screen pixels (the canvas is 1:1 at 1920 × 1080).
  engine::PointerEventData Pointer(Vector2 offset) const {
    engine::PointerEventData data;
    data.pointerCurrentRaycast = &pedal->GetSceneObject();
    data.position = Vector2(home.x, home.y) + offset;
    return data;
  }
  // Grabs the pedal exactly at home, so the offsets given to DragTo afterwards are also the travel
  // since the grab.
  void BeginDrag() {
    engine::PointerEventData data = Pointer(Vector2(0.0f));
    pedal->OnBeginDrag(data);
  }
  void DragTo(Vector2 offset) {
    engine::PointerEventData data = Pointer(offset);
    pedal->OnDrag(data);
  }
  Vector3 Icon() const { return pedal->GetTransform().Position(); }
  bool GuideShown() const { return Object(std::string(TRACK) + "PropellerDotCircle").ActiveSelf(); }
  float CircleAngle() const {
    return Object(std::string(TRACK) + "Pedal/DotCircle").GetTransform().LocalEulerAngles().z;
  }

  CountingDevice device;
  engine::DeviceBackend* previousDevice = nullptr;
  game::PedalController* pedal = nullptr;
  engine::Image* propeller = nullptr;
  Vector3 home{0.0f};
  Vector3 destination{0.0f};
};

TEST_F(PedalControllerTest, DuringTheFirstSecondNothingArmsOrTurnsThenTheAirArmsIt) {
  const engine::Color authored = propeller->GetColor();
  Aloft();
  // Held down from here on, so that the start delay is what keeps the circle still at first; once
  // it is over, the same press turns it.
  controls->SetGoForwardPressed(true);
  ASSERT_LE(records->LevelTime(), game::PedalController::START_DELAY);
  UiFrames(5);
  EXPECT_FALSE(pedal->canDrag);
  EXPECT_FALSE(GuideShown());
  EXPECT_EQ(propeller->GetColor(), authored);
  EXPECT_FLOAT_EQ(CircleAngle(), 0.0f);

  PastStart();
  EXPECT_TRUE(pedal->canDrag);
  EXPECT_TRUE(GuideShown());
  EXPECT_EQ(propeller->GetColor(), engine::Color(1.0f));
  EXPECT_NE(CircleAngle(), 0.0f);

  // Back on the ground it disarms at the next frame.
  body->SetIsKinematic(false);
  // The body has to be free again before this, or the bicycle would stay hanging where Aloft put
  // it.
  ResetBehindFade();
  PastStart();
  EXPECT_TRUE(bike->IsOnGround());
  EXPECT_FALSE(pedal->canDrag);
  EXPECT_FALSE(GuideShown());
  EXPECT_EQ(propeller->GetColor(), authored);
}

// Sideways movement is ignored and downward movement counts as none. The cases go from half the
// way back to a quarter, so the icon must follow the finger down as well, with travel taken from
// the grab and not added up. With a span of 200, for example, the last case stops at 199.5, a
// share of 0.9975, and must not activate yet.
TEST_F(PedalControllerTest, OnlyTheVerticalTravelMovesTheIconAlongItsTrackAndTheTopActivates) {
  Aloft();
  PastStart();
  const float span = destination.y - home.y;
  struct Case {
    Vector2 drag;
    float expectedShare;  // of the way from home to the destination
  } cases[] = {{{300.0f, 0.0f}, 0.0f},
               {{-250.0f, -80.0f}, 0.0f},
               {{180.0f, span * 0.5f}, 0.5f},
               {{0.0f, span * 0.25f}, 0.25f},
               {{0.0f, span - 0.5f}, (span - 0.5f) / span}};
  BeginDrag();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
    DragTo(c.drag);
    // The track may slant, so the expected place is taken along the line from home to the
    // destination and x is checked as well as y.
    const Vector3 expected = home + (destination - home) * c.expectedShare;
    EXPECT_NEAR(Icon().x, expected.x, 1e-3f);
    EXPECT_NEAR(Icon().y, expected.y, 1e-3f);
    EXPECT_FALSE(pedal->propellerActivated);
  }
  EXPECT_EQ(device.vibrations, 0);
  // Exactly the destination's height is enough.
  DragTo(Vector2(40.0f, span));
  EXPECT_TRUE(pedal->propellerActivated);
  EXPECT_TRUE(bike->PropellerLockedIn);
  EXPECT_EQ(device.vibrations, 1);
  EXPECT_EQ(Icon(), destination);
  EXPECT_EQ(propeller->GetColor(), pedal->zeroAlphaColor);
  EXPECT_FALSE(GuideShown());

  // Locked in until the reset: further drags and frames leave it there.
  DragTo(Vector2(0.0f, 0.0f));
  engine::PointerEventData data = Pointer(Vector2(0.0f));
  pedal->OnEndDrag(data);
  UiFrames(3);
  EXPECT_EQ(Icon(), destination);
  EXPECT_EQ(device.vibrations, 1);
  body->SetIsKinematic(false);
  // The test runs no frame between the reset and the checks, so the pedal must already be home
  // when the call returns.
  bike->ResetBicycle();
  EXPECT_FALSE(pedal->propellerActivated);
  EXPECT_EQ(Icon(), home);
  EXPECT_EQ(propeller->GetColor(), pedal->propellerDefaultColor);
}

TEST_F(PedalControllerTest, ADragBegunOnTheGroundMovesOnlyOnceTheBicycleIsAirborneAndSpringsBackWhenReleased) {
  PastStart();
  ASSERT_TRUE(bike->IsOnGround());
  BeginDrag();
  DragTo(Vector2(0.0f, 100.0f));
  EXPECT_EQ(Icon(), home);
  Aloft();
  // The pedal needs this frame to notice the air and arm; without it the next drag would still be
  // refused.
  UiFrames(1);
  DragTo(Vector2(0.0f, 120.0f));
  // The grab made on the ground still counts as the start: the icon is 120 above home, not the 20
  // moved since the refused drag.
  EXPECT_NEAR(Icon().y, home.y + 120.0f, 1e-3f);
  engine::PointerEventData data = Pointer(Vector2(0.0f, 120.0f));
  pedal->OnEndDrag(data);
  EXPECT_EQ(Icon(), home);
  EXPECT_FALSE(pedal->canDrag);
  EXPECT_FALSE(pedal->propellerActivated);
  EXPECT_FALSE(bike->PropellerLockedIn);
}

TEST_F(PedalControllerTest, AFingerDraggingThePedalThroughTheEventSystemStartsThePropeller) {
  Aloft();
  PastStart();
  engine::EventSystem events;
  // Sends one touch per call and runs no game frame, so the bicycle's state changes only through
  // what the touch itself triggers. The 5 pixels sideways have no effect on the travel.
  const auto touch = [&](float dy, engine::TouchPhase phase) {
    Layout();
    engine::Touch t;
    t.position = Vector2(home.x + 5.0f, home.y + dy);
    t.phase = phase;
    events.Process({t});
  };
  touch(0.0f, engine::TouchPhase::Began);
  // Touching the pedal also presses forward, before any drag has begun; lifting the finger
  // releases it.
  EXPECT_TRUE(controls->GoForwardPressed());
  // The drag begins past the event system's threshold; the travel counts from there.
  for (float dy = 40.0f; dy <= destination.y - home.y + 40.0f; dy += 40.0f) {
    touch(dy, engine::TouchPhase::Moved);
    EXPECT_FALSE(pedal->propellerActivated) << dy;
  }
  touch(destination.y - home.y + 80.0f, engine::TouchPhase::Moved);
  EXPECT_TRUE(pedal->propellerActivated);
  EXPECT_TRUE(bike->PropellerLockedIn);
  // Lifting the finger would send an unfinished pedal home, but this one is locked in and stays at
  // the destination.
  touch(500.0f, engine::TouchPhase::Ended);
  EXPECT_FALSE(controls->GoForwardPressed());
  EXPECT_EQ(Icon(), destination);
}

TEST_F(PedalControllerTest, OnAResizedScreenTheHomeAndTheTrackFollowTheLayout) {
  // Changing the member rather than calling Layout once makes every later UiFrames use the new
  // size as well.
  screenSize = Vector2(1280.0f, 720.0f);
  UiFrames(1);
  const Vector3 newHome = pedal->GetTransform().Position();
  const Vector3 newDestination = Object(std::string(TRACK) + "PedalDestination").GetTransform().Position();
  ASSERT_NE(newHome, home);
  EXPECT_EQ(pedal->defaultPos, newHome);
  // Pointer must start from the new home, or the grab and the drags would be placed for the old
  // layout.
  home = newHome;
  Aloft();
  PastStart();
  BeginDrag();
  DragTo(Vector2(0.0f, (newDestination.y - newHome.y) * 0.5f));
  EXPECT_NEAR(Icon().y, (newHome.y + newDestination.y) * 0.5f, 1e-3f);
  engine::PointerEventData data = Pointer(Vector2(0.0f));
  pedal->OnEndDrag(data);
  EXPECT_EQ(Icon(), newHome);
}

TEST_F(PedalControllerTest, ThePropellerSwitchedByAnotherPathStillMovesTheIconAndVibrates) {
  Aloft();
  PastStart();
  bike->TogglePropulsionMode(false);
  // The switch takes some frames to come through, so the test polls for it; the limit of 200 turns
  // a switch that never comes into a failure instead of an endless loop.
  for (int step = 0; bike->PropulsionMode() != game::Enums::PropulsionMode::Propeller; ++step) {
    ASSERT_LT(step, 200) << "the lever pull never switched to the propeller";
    UiFrames(1);
  }
  // Gives the pedal a frame in which to see the new mode. No drag handler is called in this test,
  // so the icon's move and the single vibration come from that mode alone.
  UiFrames(1);
  EXPECT_TRUE(pedal->propellerActivated);
  EXPECT_EQ(Icon(), destination);
  EXPECT_EQ(device.vibrations, 1);
}

}  // namespace
}  // namespace gameplay_test
