/*
 * Keeps posted work in one static, mutex-guarded list shared by the whole process.
 */
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {

struct QueueState {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
};

QueueState& State() {
  static QueueState state;
  return state;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  QueueState& state = State();
  std::lock_guard lock(state.mutex);
  state.pending.push_back(std::move(work));
}

int MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    // Swapping under the lock and running outside it lets work call Post without deadlock.
    batch.swap(state.pending);
  }
  for (auto& work : batch) work();
  return static_cast<int>(batch.size());
}

void MainThreadQueue::Discard() {
  // Declared outside the locked block, so the dropped functions and their captures are destroyed
  // after the mutex is released.
  std::vector<std::function<void()>> dropped;
  {
    QueueState& state = State();
    std::lock_guard lock(state.mutex);
    dropped.swap(state.pending);
  }
}

bool MainThreadQueue::Empty() {
  QueueState& state = State();
  std::lock_guard lock(state.mutex);
  return state.pending.empty();
}

}  // namespace engine
