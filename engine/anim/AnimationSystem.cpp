/*
 * Steps the enabled animators and then the limb solvers once per frame, in creation order. Each
 * kind has a roster that tolerates changes while it is being walked: a removed item leaves a null
 * hole and a new one waits in a pending list. Merge folds both back in before and after the pass,
 * when no loop holds an index.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/LimbSolver.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

template <class T>
bool CreatedBefore(const T* a, const T* b) {
  return a->CreationSequence() < b->CreationSequence();
}

}  // namespace

template <class T>
void AnimationSystem::Roster<T>::Add(T& item, bool iterating) {
  // Signing in twice is harmless, so an item found by the constructor may also add itself later.
  if (std::find(entries.begin(), entries.end(), &item) != entries.end()) return;
  if (std::find(pending.begin(), pending.end(), &item) != pending.end()) return;
  pending.push_back(&item);
  if (!iterating) Merge();
}

template <class T>
void AnimationSystem::Roster<T>::Remove(T& item) {
  if (auto it = std::find(entries.begin(), entries.end(), &item); it != entries.end()) {
    *it = nullptr;
    // Nulling the slot leaves the other indices as they are during a pass; Count subtracts the
    // holes until Merge erases them.
    ++holes;
  }
  std::erase(pending, &item);
}

template <class T>
void AnimationSystem::Roster<T>::Merge() {
  if (holes > 0) {
    std::erase(entries, nullptr);
    holes = 0;
  }
  if (pending.empty()) return;
  entries.insert(entries.end(), pending.begin(), pending.end());
  pending.clear();
  // New items may have been created before ones already listed, so the whole list is sorted again.
  std::stable_sort(entries.begin(), entries.end(), CreatedBefore<T>);
}

AnimationSystem::AnimationSystem() {
  Engine* engine = Engine::Current();
  if (!engine) return;
  for (Animator* animator : engine->Scenes().FindObjectsOfType<Animator>())
    if (animator->IsActiveAndEnabled()) animators.Add(*animator, false);
  for (LimbSolver* solver : engine->Scenes().FindObjectsOfType<LimbSolver>())
    if (solver->IsActiveAndEnabled()) solvers.Add(*solver, false);
}

AnimationSystem* AnimationSystem::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Animate(float deltaSeconds) {
  animators.Merge();
  solvers.Merge();
  // While this is set, Add leaves entries alone, so it is neither reallocated nor reordered under
  // the loops below.
  animating = true;
  // Index loops over the counts at the start: a callback may enable more (they join next frame) or disable
  // some (they leave a hole at once).
  const size_t animatorCount = animators.entries.size();
  for (size_t i = 0; i < animatorCount; ++i)
    if (Animator* animator = animators.entries[i]) animator->Update(deltaSeconds);
  // A solver enabled by an animator's callback is still pending here and first runs in the next
  // frame.
  const size_t solverCount = solvers.entries.size();
  for (size_t i = 0; i < solverCount; ++i)
    if (LimbSolver* solver = solvers.entries[i]) solver->Solve();
  animating = false;
  animators.Merge();
  solvers.Merge();
}

void AnimationSystem::Add(Animator& animator) { animators.Add(animator, animating); }
void AnimationSystem::Remove(Animator& animator) { animators.Remove(animator); }
void AnimationSystem::Add(LimbSolver& solver) { solvers.Add(solver, animating); }
void AnimationSystem::Remove(LimbSolver& solver) { solvers.Remove(solver); }

size_t AnimationSystem::AnimatorCount() const { return animators.Count(); }
size_t AnimationSystem::SolverCount() const { return solvers.Count(); }

}  // namespace engine
