#include "engine/core/Random.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace tutorial_test {
namespace {

// A new player's first attempt on the shipped slope, with two thumbs on the touch screen and nothing else:
// they do what each step shows, then fly by keeping the nose about level with short presses of the lean
// buttons, as they see the bicycle pitch.
class TutorialFirstFlightTest : public TutorialFixture {
 protected:
  bool WithWorld() const override { return true; }

  // The second thumb on a lean button (null: lifted).
  void Lean(const char* path) {
    if (path == leaning) return;
    if (leaning) Release(1);
    if (path) Press(path, 1);
    leaning = path;
  }
  bool RunsStep(const char* type) {
    const bool ran = UiUntil([&] { return StepType() == type && StepRunning(); }, 40.0f);
    if (!ran)
      ADD_FAILURE() << StepType() << " running " << StepRunning() << " ended " << bike->AttemptEnded() << " crashed "
                    << bike->Crashed() << " t " << records->LevelTime() << " v " << physics->ForwardSpeed();
    return ran;
  }

  const char* leaning = nullptr;
};

TEST_F(TutorialFirstFlightTest, ANewPlayerFollowsEveryStepAndLands) {
  ASSERT_TRUE(RunsStep("PedalStep"));
  Press(PEDAL, 0);
  ASSERT_TRUE(RunsStep("StandingBoostStep"));
  Lean(LEAN_UP);
  ASSERT_TRUE(RunsStep("TiltForwardBoostStep"));
  Lean(LEAN_DOWN);
  ASSERT_TRUE(RunsStep("TakeOffStep"));
  Lean(LEAN_UP);
  ASSERT_TRUE(RunsStep("PropellerStep"));
  Lean(nullptr);
  // The pedal thumb slides up to the propeller and stays there, holding the propeller on.
  const engine::Vector2 target = Centre(DESTINATION) + engine::Vector2(0.0f, 120.0f);
  for (engine::Vector2 at = fingers[0]; at.y < target.y;) {
    at.y = std::min(at.y + 60.0f, target.y);
    Finger(0, at, engine::TouchPhase::Moved);
    UiFrames(1);
  }
  ASSERT_TRUE(RunsStep("FlightStep"));
  Lean(Pitch() > 0.0f ? LEAN_DOWN : LEAN_UP);
  UiFrames(1);
  EXPECT_TRUE(manager->IsCompleted());
  EXPECT_EQ(Stored(), 6);
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);

  const float end = engine::Time::GameTime() + 90.0f;
  while (!bike->AttemptEnded() && engine::Time::GameTime() < end) {
    const float pitch = Pitch();
    if (pitch > 8.0f) Lean(LEAN_DOWN);
    else if (pitch < -6.0f) Lean(LEAN_UP);
    else if (pitch > -2.0f && pitch < 4.0f) Lean(nullptr);
    UiFrames(1);
  }
  EXPECT_TRUE(bike->Landed());
  EXPECT_GT(records->CurrentAttemptDistance(), 50.0f);
}

}  // namespace
}  // namespace tutorial_test
