#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/WorkerTasks.h"
#include "tests/support/HeadlessFixture.h"

namespace {

class WorkerTasksTest : public testing_support::HeadlessFixture {};

TEST_F(WorkerTasksTest, CompletionsRunOnTheMainThreadInFinishingOrderDuringTheNextFrame) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<int> applied;
  engine::WorkerTasks twoWorkers(2);  // the engine's own pool may have a single thread on a small machine
  // Task 0 waits until task 1 has handed its result back, so it finishes second.
  for (int i = 0; i < 2; ++i) {
    twoWorkers.Run<int>(
        [i] {
          if (i == 0) {
            while (engine::MainThreadQueue::Empty()) std::this_thread::sleep_for(std::chrono::microseconds(50));
          }
          return i * 10;
        },
        [&, mainThread](int result) {
          EXPECT_EQ(std::this_thread::get_id(), mainThread);
          applied.push_back(result);
        });
  }
  twoWorkers.WaitIdle();
  EXPECT_TRUE(applied.empty()) << "nothing is applied outside a frame";
  StepFrames(1);
  EXPECT_EQ(applied, (std::vector<int>{10, 0}));
}

TEST_F(WorkerTasksTest, WorkReadsItsOwnCopies) {
  std::vector<float> source{1, 2, 3};
  float sum = 0;
  engine->Tasks().Run<float>(
      [copy = source] {
        float total = 0;
        for (float v : copy) total += v;
        return total;
      },
      [&](float total) { sum = total; });
  source.clear();  // the main thread goes on changing its data
  engine->CompleteWorkerTasks();
  EXPECT_FLOAT_EQ(sum, 6.0f);
}

TEST(WorkerTasksShutdownTest, APoolGoingAwayFinishesEveryQueuedTaskFirst) {
  constexpr int TASKS = 40;
  std::atomic<int> done{0};
  {
    engine::WorkerTasks twoWorkers(2);
    for (int i = 0; i < TASKS; ++i) {
      twoWorkers.Run<int>(
          [&done] {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            return ++done;
          },
          [](int) {});
    }
  }
  EXPECT_EQ(done, TASKS);
  engine::MainThreadQueue::Discard();
}

TEST(WorkerTasksShutdownTest, AnEngineGoingAwayWaitsForRunningTasksAndDropsTheirCompletions) {
  bool applied = false;
  std::atomic<bool> finished{false};
  {
    engine::Engine engine;
    engine.Tasks().Run<int>(
        [&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          finished = true;
          return 1;
        },
        [&](int) { applied = true; });
  }
  EXPECT_TRUE(finished);
  EXPECT_FALSE(applied);
  EXPECT_TRUE(engine::MainThreadQueue::Empty());
}

}  // namespace

// A batch of headless runs hands one pool from engine to engine: each engine's tasks finish before it goes,
// their completions are applied only by the engine that started them, and the pool works on for the next.
TEST(WorkerTasksShutdownTest, EnginesInTurnShareOnePool) {
  for (const auto& pool : {std::make_shared<engine::WorkerTasks>(1), engine::WorkerTasks::Inline()}) {
    std::vector<int> applied;
    for (int run = 0; run < 2; ++run) {
      engine::Engine engine(pool);
      const std::thread::id mainThread = std::this_thread::get_id();
      bool ranInline = false;
      engine.Tasks().Run<int>(
          [&, mainThread] {
            ranInline = std::this_thread::get_id() == mainThread;
            return run;
          },
          [&](int result) { applied.push_back(result); });
      EXPECT_EQ(applied.size(), static_cast<size_t>(run)) << "a completion waits for the next frame";
      engine.CompleteWorkerTasks();
      EXPECT_EQ(ranInline, pool->ThreadCount() == 0);
    }
    EXPECT_EQ(applied, (std::vector<int>{0, 1}));
  }
}
