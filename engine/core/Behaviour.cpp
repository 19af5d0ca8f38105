/*
 * Moves a behaviour through its lifecycle and keeps its engine registration in step. Each Do
 * method is guarded by a flag, so a repeated call does nothing, and enabling or disabling pairs
 * the registry's Add or Remove with the matching callback. Routines are run by the engine, with
 * the behaviour as their owner.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

Behaviour::~Behaviour() {
  // Freed without the usual tear-down (a scene freed at shutdown): leave no dangling registrations.
  if (Engine* engine = Engine::Current()) {
    if (registrySlot != -1) engine->Behaviours().Remove(*this);
    engine->Routines().StopAll(this);
  }
}

void Behaviour::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // Otherwise only the flag is stored, and no callback runs here.
  if (!awoken || destroyed || !GetSceneObject().ActiveInHierarchy()) return;
  if (value) {
    DoEnable();
  } else {
    DoDisable();
  }
}

bool Behaviour::IsActiveAndEnabled() const { return enabled && enabledState; }

void Behaviour::DoAwake() {
  if (awoken) return;
  awoken = true;
  Awake();
}

void Behaviour::DoEnable() {
  if (enabledState) return;
  // Set before the callback, so an OnEnable that disables the behaviour again gets a proper
  // DoDisable.
  enabledState = true;
  Engine::Current()->Behaviours().Add(*this);
  OnEnable();
}

void Behaviour::DoDisable() {
  if (!enabledState) return;
  enabledState = false;
  Engine::Current()->Behaviours().Remove(*this);
  OnDisable();
}

void Behaviour::DoDestroy() {
  if (destroyed) return;
  // Set first: a SetEnabled called from OnDisable or OnDestroy then changes only the flag, and
  // cannot register the behaviour again.
  destroyed = true;
  DoDisable();
  StopAllRoutines();
  if (awoken) OnDestroy();
  // OnDestroy may have started a routine: nothing of this behaviour may outlive it.
  StopAllRoutines();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (destroyed || !GetSceneObject().ActiveInHierarchy()) {
    Log::Error("Routine couldn't be started because the object '" + GetSceneObject().Path() + "' is inactive");
    return {};
  }
  return Engine::Current()->Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { Engine::Current()->Routines().Stop(handle); }

void Behaviour::StopAllRoutines() {
  if (Engine* engine = Engine::Current()) engine->Routines().StopAll(this);
}

void Behaviour::FinishRoutine(RoutineHandle handle) { Engine::Current()->Routines().Finish(handle); }

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const { return Engine::Current()->Routines().IsRunning(handle); }

}  // namespace engine
