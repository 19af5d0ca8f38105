#include "engine/core/WorkerTasks.h"

#include <algorithm>

namespace engine {

WorkerTasks::WorkerTasks(unsigned threadCount) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)threadCount;  // no threads: Submit runs the work inline
#else
  if (threadCount == 0) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    threadCount = std::clamp(cores - 1, 1u, 4u);
  }
  for (unsigned i = 0; i < threadCount; ++i) threads.emplace_back([this] { WorkerLoop(); });
#endif
}

std::shared_ptr<WorkerTasks> WorkerTasks::Inline() {
  // The constructor is private: make_shared cannot reach it.
  return std::shared_ptr<WorkerTasks>(new WorkerTasks(NoThreads{}));
}

WorkerTasks::~WorkerTasks() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  available.release(static_cast<std::ptrdiff_t>(threads.size()));
  for (std::thread& thread : threads) thread.join();
}

void WorkerTasks::Submit(std::function<void()> job) {
  if (threads.empty()) {
    job();
    return;
  }
  {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(job));
    ++inFlight;
  }
  available.release();
}

void WorkerTasks::WorkerLoop() {
  for (;;) {
    available.acquire();
    std::function<void()> job;
    {
      std::lock_guard lock(mutex);
      // Queued work is finished even when stopping (tasks are never cancelled): a stop's counts find the
      // queue empty only once every job has been taken.
      if (queue.empty()) {
        if (stopping) return;
        continue;
      }
      job = std::move(queue.front());
      queue.pop_front();
    }
    job();
    {
      std::lock_guard lock(mutex);
      --inFlight;
    }
    idle.notify_all();
  }
}

void WorkerTasks::WaitIdle() {
  std::unique_lock lock(mutex);
  idle.wait(lock, [this] { return inFlight == 0; });
}

size_t WorkerTasks::InFlight() const {
  std::lock_guard lock(mutex);
  return inFlight;
}

}  // namespace engine
