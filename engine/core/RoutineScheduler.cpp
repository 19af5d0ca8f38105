/*
 * Runs coroutines in reusable slots and wakes them from three wait lists: frame, physics step and
 * end of frame. Start runs a routine to its first wait; while it runs, activeScheduler and running
 * tell the static hooks which slot a wait belongs to. SuspendRunning stores the resume point and
 * queues the slot, and a later pass through ResumeList hands it back to Resume. Resume frees the
 * slot once the root is done, stopped or left without a resume point. List entries and handles
 * carry a generation, so those of a freed slot are ignored.
 */
#include "engine/core/RoutineScheduler.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
// The scheduler whose routine is running right now (waits register with it). Main thread only.
RoutineScheduler* activeScheduler = nullptr;
}  // namespace

RoutineScheduler::RoutineScheduler() = default;

// Only roots are destroyed here; a nested routine is owned by a Routine object inside its
// awaiter's frame and goes with it.
RoutineScheduler::~RoutineScheduler() {
  for (Slot& slot : slots)
    if (slot.inUse && slot.root) slot.root.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  if (!routine.Valid()) return {};
  uint32_t index;
  if (!freeSlots.empty()) {
    index = freeSlots.back();
    freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  Slot& slot = slots[index];
  // The generation survives the reset so that old handles stay invalid: after slot 3 is released
  // at generation 0, handle {3, 0} no longer matches its next user at 1.
  const uint32_t generation = slot.generation;
  slot = Slot{};
  slot.generation = generation;
  slot.inUse = true;
  slot.owner = owner;
  slot.root = routine.Release();
  slot.resumePoint = slot.root;
  const RoutineHandle handle{index, generation};
  // The routine may start others and grow slots, so the slot reference must not be used after this
  // call.
  Resume(index);
  // A routine that ended before its first wait yields an invalid handle.
  return IsRunning(handle) ? handle : RoutineHandle{};
}

RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle handle) {
  if (handle.index >= slots.size()) return nullptr;
  Slot& slot = slots[handle.index];
  return slot.inUse && slot.generation == handle.generation ? &slot : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::Find(RoutineHandle handle) const {
  return const_cast<RoutineScheduler*>(this)->Find(handle);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  const Slot* slot = Find(handle);
  return slot && !slot->stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  Slot* slot = Find(handle);
  if (!slot) return;
  // A frame that is executing must not be destroyed, so a running routine is only marked.
  if (slot->running) {
    slot->stopRequested = true;  // it ends at its next wait
    return;
  }
  Release(handle.index);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
  // Walks by index because destroying a frame runs destructors that could start routines and
  // reallocate slots.
  for (uint32_t i = 0; i < slots.size(); ++i)
    if (slots[i].inUse && slots[i].owner == owner) Stop({i, slots[i].generation});
}

void RoutineScheduler::Finish(RoutineHandle handle) {
  Slot* slot = Find(handle);
  if (!slot || slot->stopRequested) return;
  slot->finishing = true;
  if (slot->running) return;  // it finishes itself: its remaining waits are already satisfied
  // Runs the routine on now, with its further waits passing through SatisfyAtOnce. Its old
  // wait-list entry stays behind and is dropped once the generation has moved on.
  if (slot->resumePoint) Resume(handle.index);
}

void RoutineScheduler::Release(uint32_t index) {
  Slot& slot = slots[index];
  Routine::Handle root = slot.root;
  slot.root = {};
  slot.resumePoint = {};
  slot.inUse = false;
  ++slot.generation;
  freeSlots.push_back(index);
  // Destroying the frame runs destructors of its locals, which may stop other routines: the slot is free first.
  if (root) root.destroy();
}

void RoutineScheduler::Resume(uint32_t index) {
  coro::coroutine_handle<> point = slots[index].resumePoint;
  slots[index].resumePoint = {};
  slots[index].wait = RoutineWait::None;
  slots[index].running = true;
  // A routine can start or finish another from its own body, which nests Resume; the outer call's
  // state is saved here and put back afterwards, or later waits would register with the wrong
  // slot.
  RoutineScheduler* const previousScheduler = activeScheduler;
  const uint32_t previousRunning = running;
  const coro::coroutine_handle<> previousContinuation = std::exchange(continuation, {});
  activeScheduler = this;
  running = index;
  point.resume();
  // Nested routines pass control here rather than to each other directly (see Routine::FinalAwaiter).
  while (continuation) std::exchange(continuation, {}).resume();
  continuation = previousContinuation;
  running = previousRunning;
  activeScheduler = previousScheduler;

  // The slot vector may have grown while the routine ran.
  Slot& slot = slots[index];
  slot.running = false;
  // Control is back because the root finished or something suspended. Suspended without a resume
  // point, nothing could wake it again, so the frame is freed.
  if (slot.root.done()) {
    // Read before Release, which destroys the promise holding the exception.
    if (const std::exception_ptr failure = slot.root.promise().exception) {
      std::string where = slot.owner ? slot.owner->TypeName() + " on " + slot.owner->GetSceneObject().Path() : "?";
      try {
        std::rethrow_exception(failure);
      } catch (const std::exception& error) {
        Log::Error(fmt::format("Routine of {} ended with an error: {}", where, error.what()));
      } catch (...) {
        Log::Error(fmt::format("Routine of {} ended with an unknown error", where));
      }
    }
    Release(index);
  } else if (slot.stopRequested || !slot.resumePoint) {
    Release(index);
  }
}

bool RoutineScheduler::SatisfyAtOnce() {
  RoutineScheduler* scheduler = activeScheduler;
  if (!scheduler || scheduler->running == UINT32_MAX) return false;
  Slot& slot = scheduler->slots[scheduler->running];
  if (!slot.finishing || slot.stopRequested) return false;
  // Bounds a routine that loops on waits forever. The first MAX_WAITS_WHEN_FINISHING waits pass;
  // the next one suspends without a resume point, and Resume then frees the slot.
  if (++slot.waitsWhileFinishing > MAX_WAITS_WHEN_FINISHING) {
    Log::Error(fmt::format("Routine of {} still waits after {} waits while finishing at once; stopped",
                           slot.owner ? slot.owner->TypeName() : std::string("?"), MAX_WAITS_WHEN_FINISHING));
    slot.stopRequested = true;
    return false;
  }
  return true;
}

void RoutineScheduler::SuspendRunning(coro::coroutine_handle<> point, RoutineWait wait, float seconds,
                                      const std::function<bool()>* condition) {
  RoutineScheduler* scheduler = activeScheduler;
  if (!scheduler || scheduler->running == UINT32_MAX) {
    Log::Error("A routine wait was awaited outside a started routine");
    return;
  }
  const uint32_t index = scheduler->running;
  Slot& slot = scheduler->slots[index];
  if (slot.stopRequested) return;  // no resume point: the scheduler frees it when control returns
  slot.resumePoint = point;
  slot.wait = wait;
  slot.suspendFrame = Time::FrameCount();
  slot.condition = condition;
  // The generation lets ResumeList recognise this entry as stale if the slot is released or reused
  // before its turn.
  const Waiting waiting{index, slot.generation};
  switch (wait) {
    case RoutineWait::PhysicsStep: scheduler->physicsWaits.push_back(waiting); break;
    case RoutineWait::EndOfFrame: scheduler->endOfFrameWaits.push_back(waiting); break;
    case RoutineWait::GameSeconds:
      // A wait of 2.5 seconds begun at game time 10 is due in the first later frame at 12.5 or
      // beyond.
      slot.until = Time::GameTime() + seconds;
      scheduler->frameWaits.push_back(waiting);
      break;
    case RoutineWait::UnscaledSeconds:
      slot.until = Time::UnscaledTime() + seconds;
      scheduler->frameWaits.push_back(waiting);
      break;
    default: scheduler->frameWaits.push_back(waiting); break;
  }
}

void RoutineScheduler::ContinueWith(coro::coroutine_handle<> next) {
  RoutineScheduler* scheduler = activeScheduler;
  if (!scheduler || scheduler->running == UINT32_MAX) {
    Log::Error("A routine was awaited outside a started routine");
    return;
  }
  // One pending handle suffices: the frame that set it is suspending, and the loop in Resume
  // clears it before resuming the next.
  scheduler->continuation = next;
}

bool RoutineScheduler::IsDue(const Slot& slot) const {
  // Even a wait of 0 seconds made in frame 100 is first due in frame 101.
  if (slot.suspendFrame >= currentFrame) return false;  // every frame wait lasts into a later frame
  switch (slot.wait) {
    case RoutineWait::NextFrame: return true;
    case RoutineWait::GameSeconds: return currentGameTime >= slot.until;
    case RoutineWait::UnscaledSeconds: return currentUnscaledTime >= slot.until;
    case RoutineWait::Condition: return !slot.condition || (*slot.condition)();
    default: return false;
  }
}

// Takes the list's entries in order, resumes those that are due and puts the others back. scratch
// is shared by the three lists, so one pass must not begin inside another.
template <class Due>
void RoutineScheduler::ResumeList(std::vector<Waiting>& list, Due due) {
  // Routines that register while this list runs wait for the next pass. The two buffers trade places so
  // neither allocates in a steady state.
  scratch.swap(list);
  for (const Waiting& waiting : scratch) {
    if (waiting.index >= slots.size()) continue;
    const Slot& slot = slots[waiting.index];
    // Skips entries whose routine was stopped, finished or replaced since it registered.
    if (!slot.inUse || slot.generation != waiting.generation || !slot.resumePoint) continue;
    if (due(slot)) {
      // May reallocate slots, so the slot reference is not touched afterwards.
      Resume(waiting.index);
    } else {
      list.push_back(waiting);
    }
  }
  scratch.clear();
}

void RoutineScheduler::ResumePhysicsStep() {
  // No frame check here: a wait registered before this call ends with it, even within the same
  // frame.
  ResumeList(physicsWaits, [](const Slot&) { return true; });
}

void RoutineScheduler::ResumeFrame(uint64_t frame, float gameTime, float unscaledTime) {
  // Set before the pass because IsDue reads these. frame must count like Time::FrameCount, which
  // SuspendRunning recorded.
  currentFrame = frame;
  currentGameTime = gameTime;
  currentUnscaledTime = unscaledTime;
  ResumeList(frameWaits, [this](const Slot& slot) { return IsDue(slot); });
}

void RoutineScheduler::ResumeEndOfFrame() {
  ResumeList(endOfFrameWaits, [](const Slot&) { return true; });
}

}  // namespace engine
