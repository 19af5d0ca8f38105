#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {

class Transform;
// A FABRIK limb solver: turns a chain of bones (root to tip) so that the tip reaches the target, keeping
// every bone length as it stands. It only rotates bones (never moves them), in world space, so the pose the
// animation wrote is its starting point. The AnimationSystem runs enabled solvers after the animators.
//
// A target out of reach stretches the chain straight towards it. A pole turns the bend of every middle joint
// towards the pole's side. Zero-length bones and a target on the root are handled without NaNs.
class LimbSolver : public Behaviour {
 public:
  ~LimbSolver() override;

  std::string TypeName() const override { return "LimbSolver"; }
  static void Reflect(TypeBuilder<LimbSolver>& type);

  // The chain from root to tip, each bone below the one before it. Set by reference, or leave it empty and
  // give bonePaths: paths of names below this solver's object ("" is the object itself), found on the first
  // solve.
  std::vector<Ref<SceneObject>> bones;
  std::vector<std::string> bonePaths;
  Ref<SceneObject> target;
  Ref<SceneObject> pole;  // optional
  int iterations = 10;
  float tolerance = 0.001f;  // metres between tip and target that count as reached
  float weight = 1.0f;       // 0 leaves the pose alone, 1 solves fully
  bool matchTargetRotation = false;

  // One solve now; false when it could not run (disabled, inactive, no target, a broken chain).
  bool Solve();
  // Distance from the tip to the target after the last solve.
  float LastError() const { return lastError; }
  // FABRIK passes the last solve needed (0 when the target was already reached or out of reach).
  int LastIterations() const { return lastIterations; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ResolveChain();
  void Warn(const std::string& text);

  std::vector<Transform*> chain;
  std::vector<Vector3> solved;
  std::vector<Vector3> original;
  std::vector<float> lengths;
  float lastError = 0.0f;
  int lastIterations = 0;
  std::string lastWarning;
};

}  // namespace engine
