#pragma once
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct Collision;
class Collider;

// A component with an enabled flag and the lifecycle callbacks, in this order:
// Awake once, when its object is first active in the hierarchy (even while the behaviour is disabled);
// OnEnable / OnDisable whenever it becomes active-and-enabled or stops being so;
// Start once, before its first FixedUpdate or Update;
// FixedUpdate each physics step, Update each frame, LateUpdate each frame after animation;
// OnDestroy when it is freed (only if Awake ran).
// Contacts arrive after each physics step. Behaviours of one kind run by ExecutionOrder, then creation order.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;
  // Lower runs first in every pass; the same for all behaviours of one type.
  virtual int ExecutionOrder() const { return 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

  virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
  virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerStay(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }

  // Runs the routine at once up to its first wait. Refused (logged) while the object is inactive. Routines
  // stop when the object is deactivated or destroyed; disabling the behaviour alone leaves them running.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // Runs it to its end now, with every remaining wait satisfied.
  void FinishRoutine(RoutineHandle handle);
  bool IsRoutineRunning(RoutineHandle handle) const;

  bool HasAwoken() const { return awoken; }
  bool HasStarted() const { return started; }

  // The per-step and per-frame passes: a behaviour takes part only in those its type overrides (most
  // behaviours implement one of the three or none, and a pass over all of them costs a call each).
  enum Pass : uint8_t { FIXED_UPDATE_PASS = 1, UPDATE_PASS = 2, LATE_UPDATE_PASS = 4, ALL_PASSES = 7 };
  // A pass is left out only where the type's name resolves to Behaviour's own empty callback; an overloaded
  // name (one that hides it) keeps the pass, to be safe.
  template <class T>
  static constexpr uint8_t PassesOf() {
    uint8_t passes = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
      if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) passes |= FIXED_UPDATE_PASS;
    } else {
      passes |= FIXED_UPDATE_PASS;
    }
    if constexpr (requires { &T::Update; }) {
      if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) passes |= UPDATE_PASS;
    } else {
      passes |= UPDATE_PASS;
    }
    if constexpr (requires { &T::LateUpdate; }) {
      if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) passes |= LATE_UPDATE_PASS;
    } else {
      passes |= LATE_UPDATE_PASS;
    }
    return passes;
  }
  // For the code that creates behaviours (AddComponent, the type registry's factories), before the behaviour
  // is attached: narrows its passes to its type's. A T that is not its dynamic type leaves it in all of them.
  template <class T>
  static void DeclarePasses(T& behaviour) {
    if (typeid(behaviour) == typeid(T)) static_cast<Behaviour&>(behaviour).passes = PassesOf<T>();
  }
  uint8_t Passes() const { return passes; }

 private:
  friend class SceneObject;
  friend class BehaviourRegistry;
  friend class Engine;

  void DoAwake();
  void DoEnable();
  void DoDisable();
  void DoDestroy();

  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool enabledState = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed = false;
  int registrySlot = -1;
  uint8_t passes = ALL_PASSES;
};

}  // namespace engine
