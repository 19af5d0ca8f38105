/*
 * Checks that R and the gamepad's Start button reset the bicycle in the middle of an attempt, and
 * that neither does so while the game's ending is under way. A RestartInput component on its own
 * object reacts to an input state that the fixture installs as the source. Press changes that
 * state around one UI frame, and the tests then read the bicycle, the landed panel and the
 * records.
 */
#include "game/bicycle/RestartInput.h"

#include <functional>

#include "engine/platform/Input.h"
#include "engine/platform/InputState.h"
#include "game/camera/CameraEffects.h"
#include "game/progress/AI_GameEnd.h"
#include "tests/game/ui/gameplay/GameplayFixture.h"

namespace restart_input_test {
namespace {

using engine::GamepadButton;
using engine::Key;

class RestartInputTest : public gameplay_test::GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the component would be added to a half-built scene.
    if (HasFatalFailure()) return;
    Create("Desktop Controls").AddComponent<game::RestartInput>();
  }
  // One frame with the key or button pressed as the platform polls it, and released the frame after.
  void Press(bool controller) {
    controller ? input.SetGamepadButton(0, GamepadButton::Start, true) : input.SetKey(Key::R, true);
    UiFrames(1);
    input.BeginFrame();
    controller ? input.SetGamepadButton(0, GamepadButton::Start, false) : input.SetKey(Key::R, false);
  }
  void FinishReset() {
    for (int step = 0; bike->IsReseting(); ++step) {
      // The bound turns a reset that hangs into a failure after 200 frames instead of an endless
      // loop.
      ASSERT_LT(step, 200) << "a reset that never comes";
      UiFrames(1);
    }
  }

  engine::InputState input;
  // Declared after the state it is built on, so it is destroyed first and the source is withdrawn
  // while the state still exists.
  engine::ScopedInputSource scopedInput{input};
};

TEST_F(RestartInputTest, RAndTheControllersStartRestartMidAttemptAsTheScreensButtonDoes) {
  for (const bool controller : {false, true}) {
    SCOPED_TRACE(controller ? "start button" : "R");
    controls->SetGoForwardPressed(true);
    Seconds(2.0f);
    controls->SetGoForwardPressed(false);
    ASSERT_FALSE(bike->AttemptEnded());
    const float rolled = bike->GetTransform().Position().x;
    ASSERT_GT(rolled, 1.0f);
    // An end panel left open (as after an earlier attempt) closes too, as with the screen's button.
    landed->Show(true);

    Press(controller);
    EXPECT_TRUE(bike->IsReseting());
    EXPECT_FALSE(LandedShown());
    FinishReset();
    EXPECT_LT(bike->GetTransform().Position().x, rolled);
    EXPECT_LT(records->LevelTime(), 0.5f);
  }
}

TEST_F(RestartInputTest, NothingRestartsOnceTheGameIsCompletedUntilTheEndingIsOver) {
  struct Case {
    const char* name;
    std::function<void()> begin, end;
  } cases[] = {{"riding up to the aeroplane", [this] { bike->GetSceneObject().AddComponent<game::AI_GameEnd>(); },
                [this] { bike->ResetBicycle(); }},
               {"the ending playing", [this] { bike->GetSceneObject().SetActive(false); },
                [this] { bike->GetSceneObject().SetActive(true); }}};
  // Both cases share one bicycle, so each has to lift its own block through end before the next
  // begins.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No fade running, which would refuse the reset anyway.
    Seconds(2.0f);
    ASSERT_FALSE(game::CameraEffects::OfMainCamera()->IsFading());
    c.begin();
    for (const bool controller : {false, true}) {
      Press(controller);
      EXPECT_FALSE(bike->IsReseting());
    }
    c.end();
    UiFrames(1);
  }
}

}  // namespace
}  // namespace restart_input_test
