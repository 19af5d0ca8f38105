#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Animator;
class LimbSolver;

// Plugs animation into the frame: after Update, every active and enabled Animator is stepped by the frame's
// game time, then every active and enabled LimbSolver corrects the animated pose. Both run in creation order.
// Animators and solvers sign themselves in while they are active and enabled; those already enabled when
// the system is added are picked up then.
class AnimationSystem : public EngineSystem {
 public:
  AnimationSystem();

  // The system of the running engine, or null.
  static AnimationSystem* Find();

  void Animate(float deltaSeconds) override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(LimbSolver& solver);
  void Remove(LimbSolver& solver);

  size_t AnimatorCount() const;
  size_t SolverCount() const;

 private:
  // Entries sorted by creation; removal during a pass leaves a hole, additions wait for the next pass.
  template <class T>
  struct Roster {
    std::vector<T*> entries;
    std::vector<T*> pending;
    size_t holes = 0;

    void Add(T& item, bool iterating);
    void Remove(T& item);
    void Merge();
    size_t Count() const { return entries.size() - holes + pending.size(); }
  };

  Roster<Animator> animators;
  Roster<LimbSolver> solvers;
  bool animating = false;
};

}  // namespace engine
