#pragma once
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/BehaviourRegistry.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerTasks.h"

namespace engine {

// The running engine: clock, scenes, behaviours, routines, plugged-in systems and the frame loop. A window
// app and a headless app both drive it by calling RunFrame. Exactly one exists at a time; it is reachable as
// Engine::Current() while it lives.
//
// One frame, in order: input; as many physics steps as the scaled time owes (FixedUpdate, the physics
// systems' step with its contacts, routines waiting for the step); Update and routines due; animation;
// LateUpdate; render; end-of-frame routines; deferred destruction; a pending scene load.
class Engine {
 public:
  Engine();
  // Runs its worker tasks on a pool shared with engines before and after it (a batch of headless runs keeps
  // one pool rather than starting threads for every engine). The engine waits for its tasks when it goes.
  explicit Engine(std::shared_ptr<WorkerTasks> sharedTasks);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine, or null.
  static Engine* Current();

  SceneManager& Scenes() { return *scenes; }
  RoutineScheduler& Routines() { return routines; }
  BehaviourRegistry& Behaviours() { return behaviours; }
  TimeState& Clock() { return clock; }
  WorkerTasks& Tasks() { return *tasks; }
  // Headless runs and tests: waits for every worker task, then runs the completions that are due.
  void CompleteWorkerTasks();

  // Systems run in the order they were added; they outlive every scene.
  template <class T, class... Args>
  T& AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *system;
    systems.push_back(std::move(system));
    return added;
  }
  template <class T>
  T* GetSystem() const {
    for (const auto& system : systems)
      if (auto* match = dynamic_cast<T*>(system.get())) return match;
    return nullptr;
  }

  // Moves the game clock to gameTime with fixedSteps physics steps run, between frames and without running
  // anything: a replay of an attempt that began late in a run starts its attempt where the clock then stood.
  void WarpClock(double gameTime, uint64_t fixedSteps);
  double ExactGameTime() const { return exactGameTime; }

  // One frame of the loop; unscaledDeltaSeconds is the real time since the last frame.
  void RunFrame(float unscaledDeltaSeconds);
  // Headless runs: count frames of a fixed length.
  void RunFrames(int count, float unscaledDeltaSeconds);

  // Destruction is deferred to the end of the frame (or, with a delay, the end of the first frame at least
  // that much game time later).
  void Destroy(SceneObject& object, float delaySeconds = 0.0f);
  void Destroy(Component& component);
  // Frees the object now, with its callbacks. For loaders and tear-down; game code uses Destroy.
  void DestroyImmediate(SceneObject& object);

  void RequestQuit() { quitRequested = true; }
  bool QuitRequested() const { return quitRequested; }

 private:
  friend class SceneManager;
  void RunPhysicsStep();
  void ProcessDestroys();
  void TearDown(SceneObject& object);
  void FreeObject(SceneObject& object);
  void FreeComponent(Component& component);

  TimeState clock;
  double exactGameTime = 0.0;
  BehaviourRegistry behaviours;
  RoutineScheduler routines;
  std::vector<std::unique_ptr<EngineSystem>> systems;
  std::shared_ptr<WorkerTasks> tasks;
  std::unique_ptr<SceneManager> scenes;
  std::vector<Ref<SceneObject>> objectsToDestroy;
  std::vector<Ref<Component>> componentsToDestroy;
  struct DelayedDestroy {
    Ref<SceneObject> object;
    float dueTime;
  };
  std::vector<DelayedDestroy> delayedDestroys;
  bool quitRequested = false;
};

}  // namespace engine
