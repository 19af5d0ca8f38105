/*
 * Connects co_await to RoutineScheduler. A wait first asks SatisfyAtOnce whether it can skip
 * suspending, and otherwise registers its kind through SuspendRunning, with seconds or a condition
 * where it has one. Awaiting a Routine instead queues the inner frame through ContinueWith, and
 * the inner routine's end queues its awaiter the same way.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

namespace engine {

void Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  // Without a continuation, as in a root routine, the frame stays suspended at its end until its
  // owner destroys it.
  if (const coro::coroutine_handle<> continuation = finished.promise().continuation)
    RoutineScheduler::ContinueWith(continuation);
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle) handle.destroy();
    handle = std::exchange(other.handle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle) handle.destroy();
}

void Routine::await_suspend(coro::coroutine_handle<> awaiting) noexcept {
  // await_ready lets empty and finished handles skip this call, so handle is valid here.
  handle.promise().continuation = awaiting;
  RoutineScheduler::ContinueWith(handle);
}

void Routine::await_resume() const {
  // Rethrows inside the awaiter, which may catch it; uncaught, it moves on to the awaiter's own
  // promise.
  if (handle && handle.promise().exception) std::rethrow_exception(handle.promise().exception);
}

bool NextFrame::await_ready() const { return RoutineScheduler::SatisfyAtOnce(); }
void NextFrame::await_suspend(coro::coroutine_handle<> h) const {
  RoutineScheduler::SuspendRunning(h, RoutineWait::NextFrame, 0.0f, nullptr);
}

bool NextPhysicsStep::await_ready() const { return RoutineScheduler::SatisfyAtOnce(); }
void NextPhysicsStep::await_suspend(coro::coroutine_handle<> h) const {
  RoutineScheduler::SuspendRunning(h, RoutineWait::PhysicsStep, 0.0f, nullptr);
}

bool WaitForSeconds::await_ready() const { return RoutineScheduler::SatisfyAtOnce(); }
void WaitForSeconds::await_suspend(coro::coroutine_handle<> h) const {
  RoutineScheduler::SuspendRunning(h, RoutineWait::GameSeconds, seconds, nullptr);
}

bool WaitForSecondsRealtime::await_ready() const { return RoutineScheduler::SatisfyAtOnce(); }
void WaitForSecondsRealtime::await_suspend(coro::coroutine_handle<> h) const {
  RoutineScheduler::SuspendRunning(h, RoutineWait::UnscaledSeconds, seconds, nullptr);
}

bool WaitUntil::await_ready() const { return RoutineScheduler::SatisfyAtOnce(); }
void WaitUntil::await_suspend(coro::coroutine_handle<> h) const {
  // Passing the address is enough: the awaiter lives in the suspended frame until the co_await
  // completes.
  RoutineScheduler::SuspendRunning(h, RoutineWait::Condition, 0.0f, &condition);
}

bool EndOfFrame::await_ready() const { return RoutineScheduler::SatisfyAtOnce(); }
void EndOfFrame::await_suspend(coro::coroutine_handle<> h) const {
  RoutineScheduler::SuspendRunning(h, RoutineWait::EndOfFrame, 0.0f, nullptr);
}

}  // namespace engine
