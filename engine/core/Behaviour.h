#pragma once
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
};

}  // namespace engine
