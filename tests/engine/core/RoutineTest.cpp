#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "tests/support/HeadlessFixture.h"

namespace {

using engine::Routine;
using engine::RoutineHandle;

class Host : public engine::Behaviour {};

// Sets a flag when the routine's frame is freed, to show that stopping releases what it holds.
struct FrameGuard {
  explicit FrameGuard(bool& freed) : freed(freed) {}
  ~FrameGuard() { freed = true; }
  bool& freed;
};

Routine CountFrames(int& count) {
  for (;;) {
    co_await engine::NextFrame{};
    ++count;
  }
}

Routine CountSteps(int& count) {
  for (;;) {
    co_await engine::NextPhysicsStep{};
    ++count;
  }
}

Routine WaitThenSet(bool realtime, float seconds, bool& done) {
  if (realtime) {
    co_await engine::WaitForSecondsRealtime(seconds);
  } else {
    co_await engine::WaitForSeconds(seconds);
  }
  done = true;
}

Routine Inner(std::vector<std::string>& trace) {
  trace.push_back("inner begins");
  co_await engine::WaitForSeconds(100.0f);
  trace.push_back("inner ends");
}

Routine Outer(std::vector<std::string>& trace, bool& freed) {
  FrameGuard guard(freed);
  trace.push_back("outer begins");
  co_await engine::NextFrame{};
  co_await Inner(trace);
  co_await engine::EndOfFrame{};
  trace.push_back("outer ends");
}

// Where the machine stack is while the caller runs (coroutine frames themselves live on the heap).
[[gnu::noinline]] std::uintptr_t StackPosition() {
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// Awaits a chain of depth routines, none of which waits; each notes the stack position it starts at, and counts
// itself once the one it awaited has ended.
Routine Chain(int depth, int& ended, std::vector<std::uintptr_t>& stack) {
  stack.push_back(StackPosition());
  if (depth > 0) co_await Chain(depth - 1, ended, stack);
  ++ended;
}

class RoutineTest : public testing_support::HeadlessFixture {
 protected:
  Host& host = Create("Host").AddComponent<Host>();
};

TEST_F(RoutineTest, NextFrameResumesOncePerFrameFromTheNextFrameOn) {
  int frames = 0;
  host.StartRoutine(CountFrames(frames));
  EXPECT_EQ(frames, 0);
  StepFrames(5);
  EXPECT_EQ(frames, 5);
}

TEST_F(RoutineTest, NextPhysicsStepResumesAfterEveryStep) {
  int steps = 0;
  host.StartRoutine(CountSteps(steps));
  StepFrames(3);  // 0.1 s: five steps
  EXPECT_EQ(steps, 5);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroAndUnscaledWaitsGoOn) {
  struct Case {
    const char* name;
    bool realtime;
    float timeScale;
    int frames;
    bool expectDone;
  };
  const Case cases[] = {
      {"game wait, running", false, 1.0f, 31, true},
      {"game wait, not yet", false, 1.0f, 29, false},
      {"game wait, paused", false, 0.0f, 120, false},
      {"game wait, half speed", false, 0.5f, 45, false},
      {"game wait, half speed, long enough", false, 0.5f, 61, true},
      {"unscaled wait, paused", true, 0.0f, 31, true},
      {"unscaled wait, not yet", true, 0.0f, 29, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Time::SetTimeScale(c.timeScale);
    bool done = false;
    const RoutineHandle handle = host.StartRoutine(WaitThenSet(c.realtime, 1.0f, done));
    StepFrames(c.frames);
    EXPECT_EQ(done, c.expectDone);
    host.StopRoutine(handle);
  }
}

TEST_F(RoutineTest, FinishRunsToTheEndAtOnceThroughNestedRoutines) {
  std::vector<std::string> trace;
  bool freed = false;
  const RoutineHandle handle = host.StartRoutine(Outer(trace, freed));
  StepFrames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer begins", "inner begins"}));
  EXPECT_TRUE(host.IsRoutineRunning(handle));

  host.FinishRoutine(handle);
  EXPECT_EQ(trace, (std::vector<std::string>{"outer begins", "inner begins", "inner ends", "outer ends"}));
  EXPECT_TRUE(freed);
  EXPECT_FALSE(host.IsRoutineRunning(handle));
}

// Control passes between awaiting and awaited routines through the scheduler, never by one resuming the other
// on top of its own stack: a long chain that ends at once must neither overflow the stack nor linger.
TEST_F(RoutineTest, AChainOfRoutinesThatNeverWaitEndsAtOnceWithoutGrowingTheStack) {
  constexpr int DEPTH = 2000;
  int ended = 0;
  std::vector<std::uintptr_t> stack;
  const RoutineHandle handle = host.StartRoutine(Chain(DEPTH, ended, stack));
  EXPECT_EQ(ended, DEPTH + 1);
  EXPECT_FALSE(handle.Valid());
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
  // Resumed one on top of the other, 2000 routines spread over tens of kilobytes of stack.
  ASSERT_EQ(stack.size(), static_cast<size_t>(DEPTH + 1));
  const auto [lowest, highest] = std::minmax_element(stack.begin(), stack.end());
  EXPECT_LT(*highest - *lowest, 4096u);
}

TEST_F(RoutineTest, StopFreesTheRoutineWhereItIs) {
  std::vector<std::string> trace;
  bool freed = false;
  const RoutineHandle handle = host.StartRoutine(Outer(trace, freed));
  StepFrames(1);
  host.StopRoutine(handle);
  EXPECT_TRUE(freed);
  StepFrames(5);
  EXPECT_EQ(trace.size(), 2u);
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutinesStopWithTheirObjectButNotWhenOnlyTheBehaviourIsDisabled) {
  int frames = 0;
  host.StartRoutine(CountFrames(frames));
  host.SetEnabled(false);
  StepFrames(2);
  EXPECT_EQ(frames, 2) << "disabling the behaviour leaves its routines running";

  host.GetSceneObject().SetActive(false);
  StepFrames(2);
  EXPECT_EQ(frames, 2) << "deactivating the object stops them";
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);

  host.GetSceneObject().SetActive(true);
  host.StartRoutine(CountFrames(frames));
  engine::Destroy(host.GetSceneObject());
  StepFrames(3);
  EXPECT_EQ(frames, 3);  // one frame before the object was freed at its end
  EXPECT_EQ(engine->Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithAnError) {
  int frames = 0;
  host.GetSceneObject().SetActive(false);
  EXPECT_FALSE(host.StartRoutine(CountFrames(frames)).Valid());
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Error, "Routine couldn't be started because the object '/Host' is inactive"));
}

Routine Fails() {
  co_await engine::NextFrame{};
  throw std::runtime_error("wheel fell off");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
  int frames = 0;
  host.StartRoutine(Fails());
  host.StartRoutine(CountFrames(frames));
  StepFrames(3);
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Routine of Host on /Host ended with an error: wheel fell off"));
}

Routine Forever() {
  for (;;) co_await engine::NextFrame{};
}

TEST_F(RoutineTest, FinishingARoutineThatNeverEndsStopsItWithAnError) {
  const RoutineHandle handle = host.StartRoutine(Forever());
  host.FinishRoutine(handle);
  EXPECT_FALSE(host.IsRoutineRunning(handle));
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
