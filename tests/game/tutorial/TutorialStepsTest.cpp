#include <functional>
#include <string>
#include <vector>

#include "game/rider/BicycleRider.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

class TutorialStepsTest : public TutorialFixture {};

TEST_F(TutorialStepsTest, ThePedalStepStartsBetweenOneAndSixSecondsWithoutAPauseAndOnlyThePedalCompletesIt) {
  ASSERT_EQ(StepType(), "PedalStep");
  ASSERT_TRUE(UiUntil([&] { return StepRunning(); }, 3.0f));
  EXPECT_GT(records->LevelTime(), 1.0f);
  EXPECT_LT(records->LevelTime(), 1.1f);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(Highlighted(PEDAL));
  const float levelTime = records->LevelTime();
  UiFrames(3);
  EXPECT_GT(records->LevelTime(), levelTime);

  // The game runs on, and its light dimming lets the other controls work; they do not complete the step.
  Tap(LEAN_DOWN);
  Press(LEAN_UP);
  EXPECT_TRUE(controls->TiltLeftPressed());
  Release();
  EXPECT_TRUE(StepRunning());
  EXPECT_EQ(Stored(), 0);
  Press(PEDAL);
  EXPECT_TRUE(controls->GoForwardPressed());
  EXPECT_EQ(Stored(), 1);
  EXPECT_FALSE(Highlighted(PEDAL));
  EXPECT_EQ(StepType(), "StandingBoostStep");
  Release();

  // Missed its window (the manager held back until past six seconds): it waits for the next attempt.
  StartAfter(0);
  manager->SetEnabled(false);
  ASSERT_TRUE(UiUntil([&] { return records->LevelTime() > 6.0f; }, 8.0f));
  manager->SetEnabled(true);
  UiFrames(5);
  EXPECT_FALSE(StepRunning());
  ResetBehindFade();
  EXPECT_TRUE(UiUntil([&] { return StepRunning(); }, 3.0f));
}

// Steps 2 to 6: the game stands still until the highlighted control is touched; a control that is not
// highlighted does nothing; the time scale afterwards is the one from before the pause.
TEST_F(TutorialStepsTest, PausingStepsHoldTheBicycleStillUntilTheHighlightedControlIsTouched) {
  struct Case {
    int completedBefore;
    const char* step;
    std::function<void()> bringAbout;
    std::vector<std::string> highlighted;
    std::vector<std::string> notCompleting;
    std::function<void()> complete;
    bool limitsAfter;
  };
  const auto pedal = [this](bool back, bool forward) {
    return [this, back, forward] {
      controls->SetGoForwardPressed(true);
      controls->SetTiltLeftPressed(back);
      controls->SetTiltRightPressed(forward);
    };
  };
  const auto tap = [this](const char* path) { return [this, path] { Tap(path); }; };
  const Case cases[] = {
      {1, "StandingBoostStep", pedal(false, false), {LEAN_UP}, {LEAN_DOWN, PEDAL}, tap(LEAN_UP), false},
      {2, "TiltForwardBoostStep", pedal(true, false), {LEAN_DOWN}, {LEAN_UP}, tap(LEAN_DOWN), false},
      {3, "TakeOffStep", pedal(false, true), {LEAN_UP}, {LEAN_DOWN}, tap(LEAN_UP), true},
      {4,
       "PropellerStep",
       [this] { Aloft(); },
       {SPEED_PANEL},
       {LEAN_UP, LEAN_DOWN},
       [this] { DragPedalToPropeller(); },
       true},
      {5,
       "FlightStep",
       [this] { Aloft(); },
       {ENERGY_BAR, LEAN_UP, LEAN_DOWN},
       {ENERGY_BAR, PEDAL},
       tap(LEAN_DOWN),
       false},
      {5, "FlightStep", [this] { Aloft(); }, {ENERGY_BAR, LEAN_UP, LEAN_DOWN}, {}, tap(LEAN_UP), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    body->SetIsKinematic(false);
    engine::Time::SetTimeScale(0.5f);
    StartAfter(c.completedBefore);
    ASSERT_EQ(StepType(), c.step);
    c.bringAbout();
    ASSERT_TRUE(UiUntil([&] { return StepRunning(); }, 60.0f));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    for (const std::string& path : c.highlighted) EXPECT_TRUE(Highlighted(path)) << path;
    // The propeller step caps the pitch from its start.
    if (c.completedBefore == 4) {
      EXPECT_TRUE(physics->TutorialLimits);
    }

    const engine::Vector3 heldAt = bike->GetTransform().Position();
    const float levelTime = records->LevelTime();
    for (const std::string& path : c.notCompleting) Tap(path);
    UiFrames(10);
    EXPECT_EQ(bike->GetTransform().Position(), heldAt);
    EXPECT_EQ(records->LevelTime(), levelTime);
    EXPECT_TRUE(StepRunning());
    EXPECT_EQ(Stored(), c.completedBefore);

    c.complete();
    UiFrames(1);
    EXPECT_EQ(Stored(), c.completedBefore + 1);
    EXPECT_NE(StepType(), c.step);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);
    for (const std::string& path : c.highlighted) EXPECT_FALSE(Highlighted(path)) << path;
    EXPECT_EQ(physics->TutorialLimits, c.limitsAfter);
    UiFrames(3);
    EXPECT_GT(records->LevelTime(), levelTime);
    controls->ClearControls();
  }
  EXPECT_TRUE(manager->IsCompleted());
  EXPECT_EQ(Step(), nullptr);
}

TEST_F(TutorialStepsTest, TheHighlightedControlWorksAboveTheDimmingWhichBlocksTheOthers) {
  StartAfter(1);
  controls->SetGoForwardPressed(true);
  ASSERT_TRUE(UiUntil([&] { return StepRunning(); }, 10.0f));
  controls->ClearControls();
  Press(LEAN_DOWN);
  EXPECT_FALSE(controls->TiltRightPressed());
  Release();
  Press(LEAN_UP);
  EXPECT_TRUE(controls->TiltLeftPressed());
  // Held on after the step: the rider stands on the pedals as the step said.
  UiFrames(5);
  EXPECT_TRUE(controls->TiltLeftPressed());
  EXPECT_EQ(StepType(), "TiltForwardBoostStep");
  Release();
  EXPECT_FALSE(controls->TiltLeftPressed());
}

}  // namespace
}  // namespace tutorial_test
