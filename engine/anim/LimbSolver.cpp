#include "engine/anim/LimbSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

constexpr float EPSILON = 1e-6f;
// How far a straight chain is bent before solving, as a share of its length: FABRIK cannot bend a chain
// that lies exactly on the line to its target.
constexpr float STRAIGHT_CHAIN_NUDGE = 0.01f;
// Middle joints closer to the root-target line than this share of the chain length count as straight.
constexpr float STRAIGHT_CHAIN_TOLERANCE = 0.001f;

Vector3 Direction(const Vector3& v, const Vector3& fallback) {
  const float length = glm::length(v);
  return length > EPSILON ? v / length : fallback;
}

Vector3 AnyPerpendicular(const Vector3& axis) {
  const Vector3 guess = std::fabs(axis.y) < 0.9f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
  return glm::normalize(glm::cross(glm::cross(axis, guess), axis));
}

// Turns joint about the line through a and b (which keeps its distances to both) so that it lies on the
// side of hint.
void TurnTowards(Vector3& joint, const Vector3& a, const Vector3& b, const Vector3& hint) {
  const Vector3 axis = b - a;
  const float axisLength = glm::length(axis);
  if (axisLength <= EPSILON) return;
  const Vector3 unit = axis / axisLength;
  const Vector3 offset = joint - a;
  const Vector3 along = unit * glm::dot(offset, unit);
  const Vector3 across = offset - along;
  const Vector3 hintOffset = hint - a;
  const Vector3 hintAcross = hintOffset - unit * glm::dot(hintOffset, unit);
  const float acrossLength = glm::length(across);
  const float hintLength = glm::length(hintAcross);
  if (acrossLength <= EPSILON || hintLength <= EPSILON) return;
  joint = a + along + hintAcross * (acrossLength / hintLength);
}

}  // namespace

void LimbSolver::Reflect(TypeBuilder<LimbSolver>& type) {
  type.Field("bones", &LimbSolver::bones)
      .Field("bonePaths", &LimbSolver::bonePaths)
      .Field("target", &LimbSolver::target)
      .Field("pole", &LimbSolver::pole)
      .Field("iterations", &LimbSolver::iterations, 10)
      .Field("tolerance", &LimbSolver::tolerance, 0.001f)
      .Field("weight", &LimbSolver::weight, 1.0f)
      .Field("matchTargetRotation", &LimbSolver::matchTargetRotation, false);
}

LimbSolver::~LimbSolver() {
  if (AnimationSystem* system = AnimationSystem::Find()) system->Remove(*this);
}

void LimbSolver::OnEnable() {
  if (AnimationSystem* system = AnimationSystem::Find()) system->Add(*this);
}

void LimbSolver::OnDisable() {
  if (AnimationSystem* system = AnimationSystem::Find()) system->Remove(*this);
}

void LimbSolver::Warn(const std::string& text) {
  // Once per fault, not once per frame.
  if (text == lastWarning) return;
  lastWarning = text;
  Log::Warning("LimbSolver on '" + (IsAttached() ? GetSceneObject().Path() : std::string("(not attached)")) + "' " +
               text);
}

bool LimbSolver::ResolveChain() {
  if (bones.empty() && !bonePaths.empty()) {
    std::vector<Ref<SceneObject>> found;
    for (const std::string& path : bonePaths) {
      Transform* bone = path.empty() ? &GetTransform() : GetTransform().Find(path);
      if (!bone) {
        Warn("finds no bone '" + path + "' below it");
        return false;
      }
      found.emplace_back(&bone->GetSceneObject());
    }
    bones = std::move(found);
  }
  chain.clear();
  for (const Ref<SceneObject>& bone : bones) {
    SceneObject* object = bone.Get();
    if (!object) {
      Warn("has a chain bone that no longer exists");
      return false;
    }
    Transform& transform = object->GetTransform();
    if (!chain.empty() && (&transform == chain.back() || !transform.IsChildOf(*chain.back()))) {
      Warn("has the chain bone '" + object->Path() + "' that is not below '" + chain.back()->GetSceneObject().Path() +
           "'");
      return false;
    }
    chain.push_back(&transform);
  }
  if (chain.size() < 2) {
    Warn("needs a chain of at least two bones");
    return false;
  }
  lastWarning.clear();
  return true;
}

bool LimbSolver::Solve() {
  lastIterations = 0;
  if (!IsActiveAndEnabled() || !target || !ResolveChain()) return false;
  const Transform& goalTransform = target->GetTransform();
  const Vector3 goal = goalTransform.Position();
  const size_t count = chain.size();

  original.resize(count);
  solved.resize(count);
  lengths.resize(count - 1);
  float total = 0.0f;
  for (size_t i = 0; i < count; ++i) original[i] = chain[i]->Position();
  for (size_t i = 0; i + 1 < count; ++i) {
    lengths[i] = glm::length(original[i + 1] - original[i]);
    total += lengths[i];
  }
  solved = original;
  const Vector3 root = original[0];
  const float reach = glm::length(goal - root);
  const Vector3 chainAxis = Direction(original[count - 1] - root, Vector3(0.0f, 1.0f, 0.0f));

  if (reach >= total) {
    // Out of reach (or just at it): straight towards the target.
    const Vector3 towards = Direction(goal - root, chainAxis);
    for (size_t i = 0; i + 1 < count; ++i) solved[i + 1] = solved[i] + towards * lengths[i];
  } else {
    const Vector3 axis = Direction(goal - root, chainAxis);
    const SceneObject* poleObject = pole.Get();
    const bool hasPole = poleObject != nullptr;
    const Vector3 polePoint = hasPole ? poleObject->GetTransform().Position() : Vector3(0.0f);
    // The side the chain bends to: towards the pole, else the side it bends to now, else the root bone's up.
    auto across = [&axis](const Vector3& v) { return v - axis * glm::dot(v, axis); };
    const float straightLimit = STRAIGHT_CHAIN_TOLERANCE * total;
    Vector3 side = hasPole ? across(polePoint - root) : Vector3(0.0f);
    for (size_t i = 1; i + 1 < count && glm::length(side) <= straightLimit; ++i) side = across(solved[i] - root);
    if (glm::length(side) <= straightLimit) side = across(chain[0]->Up());
    side = Direction(side, AnyPerpendicular(axis));

    if (count == 3 && lengths[0] > EPSILON && lengths[1] > EPSILON) {
      // Two bones: start from the exact triangle, so a folded limb needs no slow unbending passes.
      const float a = lengths[0];
      const float b = lengths[1];
      const float cosine =
          std::clamp((a * a + reach * reach - b * b) / (2.0f * a * std::max(reach, EPSILON)), -1.0f, 1.0f);
      solved[1] = root + axis * (a * cosine) + side * (a * std::sqrt(1.0f - cosine * cosine));
      solved[2] = solved[1] + Direction(goal - solved[1], axis) * b;
    } else {
      // A chain lying on one line cannot bend in FABRIK: bend it a little first.
      bool straight = true;
      for (size_t i = 1; i + 1 < count && straight; ++i)
        straight = glm::length(across(solved[i] - root)) <= straightLimit;
      if (straight)
        for (size_t i = 1; i + 1 < count; ++i) solved[i] += side * (STRAIGHT_CHAIN_NUDGE * total);
      if (hasPole)
        for (size_t i = 1; i + 1 < count; ++i) TurnTowards(solved[i], solved[i - 1], solved[i + 1], polePoint);
    }

    const int passes = std::max(iterations, 1);
    for (int pass = 0; pass < passes; ++pass) {
      if (glm::length(solved[count - 1] - goal) <= tolerance) break;
      ++lastIterations;
      solved[count - 1] = goal;
      for (size_t i = count - 1; i-- > 0;) {
        const Vector3 fallback = Direction(original[i] - original[i + 1], -chainAxis);
        solved[i] = solved[i + 1] + Direction(solved[i] - solved[i + 1], fallback) * lengths[i];
      }
      solved[0] = root;
      for (size_t i = 0; i + 1 < count; ++i) {
        const Vector3 fallback = Direction(original[i + 1] - original[i], chainAxis);
        solved[i + 1] = solved[i] + Direction(solved[i + 1] - solved[i], fallback) * lengths[i];
      }
    }
    if (hasPole)
      for (size_t i = 1; i + 1 < count; ++i) TurnTowards(solved[i], solved[i - 1], solved[i + 1], polePoint);
  }

  // Aim each bone at its solved child position, root first: turning a bone carries the rest of the chain.
  const float share = std::clamp(weight, 0.0f, 1.0f);
  Transform& tip = *chain[count - 1];
  if (share <= 0.0f) {
    lastError = glm::length(tip.Position() - goal);
    return true;
  }
  for (size_t i = 0; i + 1 < count; ++i) {
    Transform& bone = *chain[i];
    const Vector3 position = bone.Position();
    const Vector3 now = chain[i + 1]->Position() - position;
    const Vector3 wanted = solved[i + 1] - position;
    if (glm::length(now) <= EPSILON || glm::length(wanted) <= EPSILON) continue;  // a zero-length bone
    const Quaternion rotation = bone.Rotation();
    const Quaternion aimed = Rotation::FromToRotation(now, wanted) * rotation;
    bone.SetRotation(share >= 1.0f ? aimed : Rotation::Slerp(rotation, aimed, share));
  }
  if (matchTargetRotation)
    tip.SetRotation(share >= 1.0f ? goalTransform.Rotation()
                                  : Rotation::Slerp(tip.Rotation(), goalTransform.Rotation(), share));
  lastError = glm::length(tip.Position() - goal);
  return true;
}

}  // namespace engine
