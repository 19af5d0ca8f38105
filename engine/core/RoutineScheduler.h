#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

enum class RoutineWait { None, NextFrame, PhysicsStep, GameSeconds, UnscaledSeconds, Condition, EndOfFrame };

// Keeps the started routines and resumes each at its moment of the frame. One per engine.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait. Returns an invalid handle if it ended right away.
  RoutineHandle Start(Behaviour* owner, Routine routine);
  // Stops where it is; its frame (and the routines it awaits) are freed. A routine stopping itself ends at
  // its next wait.
  void Stop(RoutineHandle handle);
  void StopAll(const Behaviour* owner);
  // Runs the routine to its end now, every remaining wait counting as satisfied.
  void Finish(RoutineHandle handle);
  bool IsRunning(RoutineHandle handle) const;
  size_t RunningCount() const { return slots.size() - freeSlots.size(); }

  // Called by the frame loop.
  void ResumePhysicsStep();
  void ResumeFrame(uint64_t frame, float gameTime, float unscaledTime);
  void ResumeEndOfFrame();

  // Called by the waits, on the scheduler of the running routine.
  static bool SatisfyAtOnce();
  static void SuspendRunning(coro::coroutine_handle<> point, RoutineWait wait, float seconds,
                             const std::function<bool()>* condition);
  // Called by a routine awaiting another and by one finishing with another awaiting it: the running routine
  // goes on in next as soon as the current coroutine has suspended, within the same resume.
  static void ContinueWith(coro::coroutine_handle<> next);

  // A routine that still waits after this many waits while being finished at once is stopped: it loops on
  // waits that can never end by themselves.
  static constexpr int MAX_WAITS_WHEN_FINISHING = 100000;

 private:
  struct Slot {
    Routine::Handle root;
    coro::coroutine_handle<> resumePoint;
    Behaviour* owner = nullptr;
    RoutineWait wait = RoutineWait::None;
    uint64_t suspendFrame = 0;
    float until = 0.0f;
    const std::function<bool()>* condition = nullptr;
    uint32_t generation = 0;
    int waitsWhileFinishing = 0;
    bool inUse = false;
    bool running = false;
    bool stopRequested = false;
    bool finishing = false;
  };
  struct Waiting {
    uint32_t index;
    uint32_t generation;
  };

  Slot* Find(RoutineHandle handle);
  const Slot* Find(RoutineHandle handle) const;
  void Resume(uint32_t index);
  void Release(uint32_t index);
  template <class Due>
  void ResumeList(std::vector<Waiting>& list, Due due);
  bool IsDue(const Slot& slot) const;

  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  std::vector<Waiting> frameWaits;
  std::vector<Waiting> physicsWaits;
  std::vector<Waiting> endOfFrameWaits;
  std::vector<Waiting> scratch;
  uint32_t running = UINT32_MAX;
  coro::coroutine_handle<> continuation;  // where the running routine goes on once its coroutine suspends
  uint64_t currentFrame = 0;
  float currentGameTime = 0.0f;
  float currentUnscaledTime = 0.0f;
};

}  // namespace engine
