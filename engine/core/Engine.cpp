/*
 * Turns real elapsed seconds into game time and hands control to systems, behaviours and routines
 * in a fixed order. The double exactGameTime is the master clock: the float time and the number of
 * physics steps owed both derive from it. Destroy only marks or queues its target; ProcessDestroys
 * frees it once the frame's passes are done.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {
Engine* currentEngine = nullptr;
// Frees in rounds: tear-down callbacks may destroy more. A chain longer than this is a loop.
constexpr int MAX_DESTROY_ROUNDS = 32;
}  // namespace

Engine::Engine() : Engine(std::make_shared<WorkerTasks>()) {}

Engine::Engine(std::shared_ptr<WorkerTasks> sharedTasks) : tasks(std::move(sharedTasks)) {
  if (currentEngine) throw std::logic_error("An engine is already running; only one may exist at a time");
  if (!tasks) tasks = std::make_shared<WorkerTasks>();
  // Set before SceneManager is built, so code reached from its constructor can already use
  // Current().
  currentEngine = this;
  scenes = std::make_unique<SceneManager>(*this);
}

// Scenes go first, while Current(), the systems and the tasks still exist for their callbacks.
// Waiting before Discard means completions posted by the last tasks are dropped too, not left in
// the static queue for the next engine.
Engine::~Engine() {
  scenes->UnloadAll();
  scenes.reset();
  // Tasks still running finish, but nothing is left to apply their results to.
  tasks->WaitIdle();
  tasks.reset();
  MainThreadQueue::Discard();
  while (!systems.empty()) systems.pop_back();
  currentEngine = nullptr;
}

Engine* Engine::Current() { return currentEngine; }

void Engine::RunFrame(float unscaledDeltaSeconds) {
  const float unscaled = std::max(0.0f, unscaledDeltaSeconds);
  ++clock.frameCount;
  clock.unscaledDeltaTime = unscaled;
  clock.unscaledTime += unscaled;
  // The cap comes before the scale: a 2 s hitch with a maximum of 0.1 and a timeScale of 0.5
  // advances the game by 0.05 s, while unscaledTime gains the full 2 s.
  const float scaled = std::min(unscaled, clock.maximumDeltaTime) * clock.timeScale;
  clock.deltaTime = scaled;
  // Steps are owed by this running total, not by the frame, so remainders carry over: with a 0.02
  // step, 0.05 s owes two steps and the spare 0.01 s counts towards the third.
  exactGameTime += scaled;
  clock.time = static_cast<float>(exactGameTime);

  for (const auto& system : systems) system->PollInput();
  MainThreadQueue::Drain();

  // Whole steps owed by the game time so far; the small slack absorbs rounding of sums like 3 × 0.02.
  const auto owed = static_cast<uint64_t>(std::floor(exactGameTime / Time::FIXED_DELTA_TIME + 1e-6));
  while (clock.fixedStepCount < owed) RunPhysicsStep();
  clock.time = static_cast<float>(exactGameTime);

  behaviours.RunPass(Behaviour::UPDATE_PASS, [](Behaviour& behaviour) { behaviour.Update(); });
  routines.ResumeFrame(clock.frameCount, clock.time, clock.unscaledTime);
  for (const auto& system : systems) system->Animate(clock.deltaTime);
  behaviours.RunPass(Behaviour::LATE_UPDATE_PASS, [](Behaviour& behaviour) { behaviour.LateUpdate(); });
  for (const auto& system : systems) system->Render();
  routines.ResumeEndOfFrame();
  ProcessDestroys();
  scenes->ProcessPendingLoad();
}

// If fixedSteps is below what gameTime owes, the next RunFrame runs the missing steps; if above,
// none run until game time catches up.
void Engine::WarpClock(double gameTime, uint64_t fixedSteps) {
  exactGameTime = gameTime;
  clock.time = static_cast<float>(gameTime);
  clock.fixedStepCount = fixedSteps;
  clock.fixedTime = static_cast<float>(static_cast<double>(fixedSteps) * Time::FIXED_DELTA_TIME);
}

void Engine::CompleteWorkerTasks() {
  tasks->WaitIdle();
  MainThreadQueue::Drain();
}

void Engine::RunFrames(int count, float unscaledDeltaSeconds) {
  for (int i = 0; i < count; ++i) RunFrame(unscaledDeltaSeconds);
}

void Engine::RunPhysicsStep() {
  ++clock.fixedStepCount;
  clock.inFixedStep = true;
  clock.fixedTime = static_cast<float>(static_cast<double>(clock.fixedStepCount) * Time::FIXED_DELTA_TIME);
  behaviours.RunPass(Behaviour::FIXED_UPDATE_PASS, [](Behaviour& behaviour) { behaviour.FixedUpdate(); });
  for (const auto& system : systems) system->PhysicsStep(Time::FIXED_DELTA_TIME);
  routines.ResumePhysicsStep();
  clock.inFixedStep = false;
}

void Engine::Destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds > 0.0f) {
    // Due in game time, so a timeScale of 0 holds it back. ProcessDestroys skips the entry if the
    // Ref has gone null by then.
    delayedDestroys.push_back({Ref<SceneObject>(&object), clock.time + delaySeconds});
    return;
  }
  if (object.destroyPending) return;
  object.destroyPending = true;
  objectsToDestroy.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.removePending) return;
  component.removePending = true;
  componentsToDestroy.emplace_back(&component);
}

void Engine::DestroyImmediate(SceneObject& object) {
  TearDown(object);
  FreeObject(object);
}

void Engine::ProcessDestroys() {
  for (int round = 0; round < MAX_DESTROY_ROUNDS; ++round) {
    for (auto it = delayedDestroys.begin(); it != delayedDestroys.end();) {
      if (it->dueTime <= clock.time) {
        // Without a delay, Destroy leaves delayedDestroys alone, so the iterator stays valid.
        if (SceneObject* object = it->object.Get()) Destroy(*object);
        it = delayedDestroys.erase(it);
      } else {
        ++it;
      }
    }
    if (objectsToDestroy.empty() && componentsToDestroy.empty()) return;
    // The queues are emptied before callbacks run, so a Destroy made in one lands in the next
    // round. What remains after the last round waits for the next frame.
    std::vector<Ref<Component>> components = std::move(componentsToDestroy);
    std::vector<Ref<SceneObject>> objects = std::move(objectsToDestroy);
    componentsToDestroy.clear();
    objectsToDestroy.clear();
    for (const Ref<Component>& component : components)
      if (Component* live = component.Get()) FreeComponent(*live);
    for (const Ref<SceneObject>& object : objects) {
      if (SceneObject* live = object.Get()) {
        TearDown(*live);
        // A callback in TearDown may have freed the object already, so the Ref is asked again.
        if (object.Get()) FreeObject(*live);
      }
    }
  }
}

// Runs the callbacks of the whole subtree, parents before children, and frees nothing. The pending
// mark stops a callback's Destroy from queuing the object again; indexes survive lists that grow
// meanwhile.
void Engine::TearDown(SceneObject& object) {
  object.destroyPending = true;
  for (size_t i = 0; i < object.components.size(); ++i)
    if (auto* behaviour = dynamic_cast<Behaviour*>(object.components[i].get())) behaviour->DoDestroy();
  for (size_t i = 0; i < object.children.size(); ++i) TearDown(*object.children[i]);
}

void Engine::FreeObject(SceneObject& object) {
  std::unique_ptr<SceneObject> owned = object.DetachFromOwner();
  owned.reset();
}

void Engine::FreeComponent(Component& component) {
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) behaviour->DoDestroy();
  auto& list = component.owner->components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      // Taken off the list before it dies, so its destructor finds the owner's list already
      // consistent.
      std::unique_ptr<Component> owned = std::move(*it);
      list.erase(it);
      owned.reset();
      return;
    }
  }
}

}  // namespace engine
