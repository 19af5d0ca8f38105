#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/MainThreadQueue.h"

namespace engine {

// A small pool of worker threads. A task runs on copies of its inputs (capture them by value) and hands its
// result back to the main thread, where the completion runs in the order the tasks finished, during the next
// frame (the frame loop drains MainThreadQueue). Tasks are never cancelled: a completion must check that what
// it touches still exists. Without threads (the web build) the work runs inline and its completion still
// waits for the next frame.
class WorkerTasks {
 public:
  // threadCount 0: one fewer than the cores, at least one and at most four.
  explicit WorkerTasks(unsigned threadCount = 0);
  // No threads on any platform: the work runs inside Run, as on the web. For runs that keep to one core.
  static std::shared_ptr<WorkerTasks> Inline();
  ~WorkerTasks();
  WorkerTasks(const WorkerTasks&) = delete;
  WorkerTasks& operator=(const WorkerTasks&) = delete;

  template <class Result>
  void Run(std::function<Result()> work, std::function<void(Result)> completion) {
    auto job = [work = std::move(work), completion = std::move(completion)]() mutable {
      auto result = std::make_shared<Result>(work());
      MainThreadQueue::Post([completion = std::move(completion), result]() mutable { completion(std::move(*result)); });
    };
    Submit(std::move(job));
  }

  // Blocks until every submitted task has finished (their completions are then queued, not yet run).
  void WaitIdle();
  size_t InFlight() const;
  unsigned ThreadCount() const { return static_cast<unsigned>(threads.size()); }

 private:
  struct NoThreads {};
  explicit WorkerTasks(NoThreads) {}
  void Submit(std::function<void()> job);
  void WorkerLoop();

  mutable std::mutex mutex;
  // One count per queued job (and one per thread when stopping). Posting to a semaphore never blocks the
  // submitting thread; signalling a condition variable can, in glibc, until a worker woken earlier has been
  // scheduled, which stalled the main thread for milliseconds in the frame that starts the terrain's tasks.
  std::counting_semaphore<> available{0};
  std::condition_variable idle;
  std::deque<std::function<void()>> queue;
  size_t inFlight = 0;
  bool stopping = false;
  std::vector<std::thread> threads;
};

}  // namespace engine
