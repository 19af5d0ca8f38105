#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

// A routine that runs across frames: a C++20 coroutine returning Routine, started on a behaviour
// (Behaviour::StartRoutine) and stopped with it. Inside, co_await one of the waits below, or another Routine to
// run it to its end as part of this one.
class Routine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  // A finished routine hands the one awaiting it to the scheduler, which resumes it once this one has suspended.
  // Neither this nor awaiting a routine returns a handle to resume (symmetric transfer): in WebAssembly that
  // needs the tail-call feature, which not every phone browser has.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    coro::coroutine_handle<> continuation;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle); }

  // Awaiting a routine runs it inside the awaiting one; an exception it ends with passes on to the awaiter.
  bool await_ready() const noexcept { return !handle || handle.done(); }
  void await_suspend(coro::coroutine_handle<> awaiting) noexcept;
  void await_resume() const;

  // The scheduler takes ownership of the coroutine frame.
  Handle Release() { return std::exchange(handle, {}); }

 private:
  explicit Routine(Handle h) : handle(h) {}
  Handle handle;
};

// Identifies a started routine; stays safe to use after the routine ended (it then reads as not running).
struct RoutineHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  bool Valid() const { return index != UINT32_MAX; }
  bool operator==(const RoutineHandle&) const = default;
};

// Waits. Each suspends the routine until its moment; while a routine is being finished at once
// (FinishRoutine) every wait counts as already satisfied.
struct NextFrame {
  bool await_ready() const;
  void await_suspend(coro::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Resumes after the next physics step (after its contacts were delivered).
struct NextPhysicsStep {
  bool await_ready() const;
  void await_suspend(coro::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Waits in game time: stands still while the time scale is 0.
struct WaitForSeconds {
  explicit WaitForSeconds(float seconds) : seconds(seconds) {}
  float seconds;
  bool await_ready() const;
  void await_suspend(coro::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Waits in unscaled time: goes on while the game is paused.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
  float seconds;
  bool await_ready() const;
  void await_suspend(coro::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Checked once a frame, after Update, from the next frame on.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
  std::function<bool()> condition;
  bool await_ready() const;
  void await_suspend(coro::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after rendering.
struct EndOfFrame {
  bool await_ready() const;
  void await_suspend(coro::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
