/*
 * Checks how the tutorial manager picks, starts, drops and resumes steps from one stored count of
 * completed steps, and when the conditions on time, speed and flight hold. The tests drive the
 * flight scene through the fixture: they write the count or earn it by touch, run frames until a
 * step is running, then look at the step, the store and the time scale. A count written from
 * outside takes effect at a tutorial reset, called directly or coming with the bicycle's.
 */
#include <memory>

#include "game/bicycle/AI_FlightBenchmark.h"
#include "game/tutorial/AttemptTimeCondition.h"
#include "game/tutorial/InAirCondition.h"
#include "game/tutorial/LevelTimeCondition.h"
#include "game/tutorial/SpeedCondition.h"
#include "game/tutorial/TakeOffCondition.h"
#include "game/tutorial/TutorialFactory.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

using game::Enums;

class TutorialManagerTest : public TutorialFixture {};

// The count picks the step that follows it: 0 gives the first, 3 gives TakeOffStep, the fourth.
// From 6 up no step is left and the tutorial is completed; -4 gives no step either, yet does not
// count as completed.
TEST_F(TutorialManagerTest, TheStoredProgressNamesTheStepToCreate) {
  struct Case {
    bool stored;
    int completed;
    const char* step;
  } cases[] = {{false, 0, "PedalStep"},
               {true, 0, "PedalStep"},
               {true, 1, "StandingBoostStep"},
               {true, 3, "TakeOffStep"},
               {true, 5, "FlightStep"},
               {true, 6, ""},
               {true, 9, ""},
               {true, -4, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.completed);
    if (c.stored) {
      engine::PlayerStore::SetInt(game::Constants::KEY_COMPLETED_TUT_INDEX, c.completed);
    } else {
      // An absent key must act like a stored 0.
      engine::PlayerStore::DeleteKey(game::Constants::KEY_COMPLETED_TUT_INDEX);
    }
    manager->ResetTutorial();
    EXPECT_EQ(StepType(), c.step);
    EXPECT_EQ(manager->IsCompleted(), c.completed >= 6);
    if (Step()) {
      EXPECT_FALSE(Step()->GetSceneObject().ActiveSelf());
    }
  }
  EXPECT_EQ(game::TutorialFactory::CreateStep(static_cast<Enums::TutorialStepID>(7), screen), nullptr);
}

TEST_F(TutorialManagerTest, ConditionsFollowTheAttemptAndMostEndWithIt) {
  const game::LevelTimeCondition window(1.0f, 6.0f);
  // An upper limit of 0 means none: this one still holds past 6 seconds, when the window above has
  // closed.
  const game::LevelTimeCondition open(1.0f, 0.0f);
  const game::SpeedCondition rolling(2.0f);
  const game::InAirCondition inAir;
  const game::AttemptTimeCondition airborne(0.1f);
  const game::TakeOffCondition topSpeed;
  // The condition under test is tested every frame, as the manager does, so the first frame it holds is seen.
  manager->SetEnabled(false);
  controls->SetGoForwardPressed(true);
  ASSERT_TRUE(UiUntil([&] { return records->LevelTime() > 0.5f; }, 5.0f));
  EXPECT_FALSE(window.IsValid());
  EXPECT_FALSE(open.IsValid());
  ASSERT_TRUE(UiUntil([&] { return window.IsValid(); }, 5.0f));
  EXPECT_GT(records->LevelTime(), 1.0f);
  EXPECT_TRUE(open.IsValid());
  ASSERT_TRUE(UiUntil([&] { return rolling.IsValid(); }, 5.0f));
  EXPECT_GT(physics->ForwardSpeed(), 2.0f);
  EXPECT_FALSE(topSpeed.IsValid());
  EXPECT_FALSE(inAir.IsValid());
  ASSERT_TRUE(UiUntil([&] { return !window.IsValid(); }, 10.0f));
  EXPECT_GE(records->LevelTime(), 6.0f);
  EXPECT_TRUE(open.IsValid());

  Aloft();
  ASSERT_TRUE(UiUntil([&] { return airborne.IsValid(); }, 2.0f));
  EXPECT_GT(records->CurrentAttemptTime(), 0.1f);
  EXPECT_TRUE(inAir.IsValid());
  // After the attempt's end the speed, flight-time and top-speed conditions fail; the others do not look.
  body->SetIsKinematic(false);
  // At 20 against a limit of 2, the speed condition can fail below only because the attempt has
  // ended.
  body->SetVelocity(engine::Vector3(20.0f, 0.0f, 0.0f));
  Steps(1);
  bike->EndAttemptByLanding();
  Steps(1);
  EXPECT_GT(physics->ForwardSpeed(), 2.0f);
  EXPECT_FALSE(rolling.IsValid());
  EXPECT_FALSE(airborne.IsValid());
  EXPECT_FALSE(topSpeed.IsValid());
  EXPECT_TRUE(inAir.IsValid());
  EXPECT_TRUE(open.IsValid());
}

TEST_F(TutorialManagerTest, ARestartDuringAPausedStepRecreatesItUncompletedAndTheGameRunsAgain) {
  UiUntil([&] { return StepRunning(); }, 3.0f);
  Tap(PEDAL);
  ASSERT_EQ(StepType(), "StandingBoostStep");
  // The tap has already lifted its finger, so the pedalling that brings the second step about is
  // set on the controls directly.
  controls->SetGoForwardPressed(true);
  ASSERT_TRUE(UiUntil([&] { return StepRunning(); }, 10.0f));
  ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
  // Kept only to compare addresses; it must not be dereferenced once the restart has replaced the
  // step.
  const game::BaseTutorialStep* paused = Step();

  // R or the screen's restart button: the fade and the reset need the game to run.
  canvas->RestartGame();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  // The wait counts unscaled time, so a game left standing would fail here after 5 seconds instead
  // of looping forever.
  ASSERT_TRUE(UiUntil([&] { return !bike->IsReseting(); }, 5.0f));
  EXPECT_EQ(StepType(), "StandingBoostStep");
  EXPECT_NE(Step(), paused);
  EXPECT_FALSE(StepRunning());
  EXPECT_EQ(Stored(), 1);
  EXPECT_FALSE(Highlighted(LEAN_UP));
  UiFrames(2);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

TEST_F(TutorialManagerTest, ProgressSurvivesARestartOfTheGameAndTheReplayButtonStartsAgain) {
  UiUntil([&] { return StepRunning(); }, 3.0f);
  Tap(PEDAL);
  ASSERT_EQ(Stored(), 1);
  // The game closed and started again: the store as it is on disk.
  engine::PlayerStore::Close();
  engine::PlayerStore::Open(storeDirectory.Path());
  manager->ResetTutorial();
  EXPECT_EQ(StepType(), "StandingBoostStep");

  // The replay button of the crashed screen: from the reset on, the first step again, also after a restart.
  canvas->RestartTutorial();
  EXPECT_EQ(StepType(), "StandingBoostStep");
  ASSERT_TRUE(UiUntil([&] { return !bike->IsReseting(); }, 5.0f));
  EXPECT_EQ(StepType(), "PedalStep");
  engine::PlayerStore::Close();
  engine::PlayerStore::Open(storeDirectory.Path());
  // Starting again removes the key rather than storing 0, and the reopened store shows that the
  // removal reached the disk.
  EXPECT_FALSE(engine::PlayerStore::HasKey(game::Constants::KEY_COMPLETED_TUT_INDEX));
}

TEST_F(TutorialManagerTest, NoStepStartsWhileTheFlightBenchmarkFlies) {
  auto* benchmark = ActiveScene().FindObjectOfType<game::AI_FlightBenchmark>(true);
  ASSERT_NE(benchmark, nullptr);
  benchmark->SetBenchmarkEnabled(true);
  // The first step can start from 1 to 6 seconds of level time. Three seconds would be enough for
  // it to run, so only the benchmark holds it back, and the frame after the benchmark stops is
  // still inside the window.
  Seconds(3.0f);
  EXPECT_FALSE(StepRunning());
  benchmark->SetBenchmarkEnabled(false);
  UiFrames(1);
  EXPECT_TRUE(StepRunning());
}

}  // namespace
}  // namespace tutorial_test
