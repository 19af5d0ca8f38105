#include "engine/anim/AnimationClipAsset.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputState.h"
#include "game/rider/BicycleRider.h"
#include "tests/game/bicycle/FlightFixture.h"

namespace bicycle_test {
namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;

class BicycleControlsTest : public FlightFixture {
 protected:
  bool WithWorld() const override { return false; }
  void SetUp() override {
    FlightFixture::SetUp();
    Steps(60);
  }
  // One frame with the keys and buttons as the platform would have polled them.
  void InputFrame() {
    Frames(1);
    input.BeginFrame();
  }

  engine::InputState input;
  engine::ScopedInputSource scopedInput{input};
};

TEST_F(BicycleControlsTest, HeldLeanControlsGiveTheTiltBothOrNeitherLevel) {
  struct Lean {
    bool back;
    bool forward;
    float tilt;
  };
  for (const Lean& lean :
       {Lean{false, false, 0.0f}, Lean{true, false, -1.0f}, Lean{false, true, 1.0f}, Lean{true, true, 0.0f}}) {
    controls->SetTiltLeftPressed(lean.back);
    controls->SetTiltRightPressed(lean.forward);
    Frames(1);
    EXPECT_EQ(controls->Tilt(), lean.tilt) << lean.back << lean.forward;
  }
}

TEST_F(BicycleControlsTest, TheGoControlActsFromTheNextFrameAndNotAfterTheAttemptEnded) {
  EXPECT_FALSE(controls->AlreadyPressedForward());
  controls->SetGoForwardPressed(true);
  Frames(3);
  ASSERT_TRUE(controls->GoForward());
  EXPECT_TRUE(controls->AlreadyPressedForward());
  ASSERT_GT(physics->PropulsionForce().x, 0.0f);

  // Released: the steps of the next frame ran before the frame's update, so they still pedalled; from then
  // on nothing pushes.
  controls->SetGoForwardPressed(false);
  EXPECT_TRUE(controls->GoForward());
  Frames(1);
  EXPECT_FALSE(controls->GoForward());
  EXPECT_GT(physics->PropulsionForce().x, 0.0f);
  Frames(1);
  EXPECT_EQ(physics->PropulsionForce(), engine::Vector3(0.0f));

  // Ended: the controls are cleared and off; pressing changes the held flags only, and a value written
  // directly (as the landing autopilots do) stays.
  bike->EndAttemptByCrashing();
  EXPECT_FALSE(controls->Enabled());
  controls->SetGoForwardPressed(true);
  controls->SetTiltRightPressed(true);
  Frames(2);
  EXPECT_TRUE(controls->GoForwardPressed());
  EXPECT_FALSE(controls->GoForward());
  EXPECT_EQ(controls->Tilt(), 0.0f);
  controls->OverrideGoForward(true);
  Frames(2);
  EXPECT_TRUE(controls->GoForward());

  bike->ResetBicycle();
  EXPECT_TRUE(controls->Enabled());
  EXPECT_FALSE(controls->GoForward());
  EXPECT_FALSE(controls->GoForwardPressed());
  EXPECT_FALSE(controls->AlreadyPressedForward());
}

TEST_F(BicycleControlsTest, KeyboardAndControllerRideLikeTheScreenButtons) {
  input.SetKey(Key::Space, true);
  InputFrame();
  EXPECT_TRUE(controls->GoForward());
  input.SetKey(Key::Left, true);
  InputFrame();
  EXPECT_EQ(controls->Tilt(), -1.0f);
  input.SetKey(Key::D, true);
  InputFrame();
  EXPECT_EQ(controls->Tilt(), 0.0f);
  input.SetKey(Key::Left, false);
  InputFrame();
  EXPECT_EQ(controls->Tilt(), 1.0f);
  input.ReleaseAll();
  InputFrame();
  EXPECT_FALSE(controls->GoForward());
  EXPECT_EQ(controls->Tilt(), 0.0f);

  // The right mouse button pedals beside the screen's lean buttons.
  input.SetMouseButton(1, true);
  InputFrame();
  EXPECT_TRUE(controls->GoForward());
  input.SetMouseButton(1, false);
  InputFrame();
  EXPECT_FALSE(controls->GoForward());

  // A screen button held while no key changes is left alone.
  controls->SetGoForwardPressed(true);
  InputFrame();
  EXPECT_TRUE(controls->GoForward());
  controls->SetGoForwardPressed(false);

  input.SetGamepadButton(0, GamepadButton::A, true);
  input.SetGamepadAxis(0, GamepadAxis::LeftX, -0.9f);
  InputFrame();
  EXPECT_TRUE(controls->GoForward());
  EXPECT_EQ(controls->Tilt(), -1.0f);

  // Engaging the propeller: never on the ground, where no touchdown could end the attempt afterwards.
  int engaged = 0;
  float engagedAt = 0.0f;
  bike->onPropellerLockedIn.Subscribe([&] {
    ++engaged;
    engagedAt = engine::Time::GameTime();
  });
  ASSERT_TRUE(bike->IsOnGround());
  for (const bool controller : {false, true}) {
    controller ? input.SetGamepadButton(0, GamepadButton::Y, true) : input.SetKey(Key::E, true);
    InputFrame();
    controller ? input.SetGamepadButton(0, GamepadButton::Y, false) : input.SetKey(Key::E, false);
    InputFrame();
  }
  EXPECT_EQ(engaged, 0);
  EXPECT_FALSE(bike->PropellerLockedIn);

  // In the air, once per attempt.
  body->SetIsKinematic(true);
  bike->GetTransform().SetPosition(bike->GetTransform().Position() + engine::Vector3(0.0f, 30.0f, 0.0f));
  Steps(3);
  ASSERT_TRUE(bike->IsInAir());
  input.SetKey(Key::Enter, true);
  InputFrame();
  input.SetKey(Key::Enter, false);
  InputFrame();
  input.SetGamepadButton(0, GamepadButton::Y, true);
  InputFrame();
  EXPECT_EQ(engaged, 1);
  EXPECT_TRUE(bike->PropellerLockedIn);
  // The rider's lever pull switches the propulsion half-way through its clip, not at once.
  EXPECT_EQ(bike->PropulsionMode(), game::Enums::PropulsionMode::BikeWheel);
  ASSERT_NE(bike->Rider(), nullptr);
  const float half = bike->Rider()->pullLeverClip->Length() / 2.0f;
  EXPECT_TRUE(RunUntil([&] { return bike->PropulsionMode() == game::Enums::PropulsionMode::Propeller; }, half + 0.5f));
  EXPECT_GE(engine::Time::GameTime() - engagedAt, half - FRAME);
}

}  // namespace
}  // namespace bicycle_test
