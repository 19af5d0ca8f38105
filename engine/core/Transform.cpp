/*
 * Places objects in space and edits their hierarchy. Local position, rotation and scale are the
 * source of truth; the matrices, the world rotation and the inverse are caches. Setters write
 * local values and mark the subtree dirty, and getters go through UpdateWorld, which refreshes the
 * ancestors first. World-space setters convert into the parent's space before storing. The parent
 * and child links live in the SceneObject, so changing them here means moving unique_ptrs between
 * its lists.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform* Transform::Parent() const { return owner->parent ? &owner->parent->transform : nullptr; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // IsChildOf also counts the transform itself, so this refuses both self-parenting and cycles,
  // which would make the upward loops endless.
  if (newParent && newParent->IsChildOf(*this)) {
    Log::Error("Cannot make '" + owner->Path() + "' a child of itself or of its own descendant '" +
               newParent->owner->Path() + "'");
    return;
  }
  if (newParent == Parent()) return;
  // Read before detaching: afterwards Parent() is already null and the old world pose could not be
  // derived.
  const Vector3 worldPosition = Position();
  const Quaternion worldRotation = Rotation();
  const Vector3 worldScale = LossyScale();

  std::unique_ptr<SceneObject> detached = owner->DetachFromOwner();
  if (newParent) {
    SceneObject& parentObject = *newParent->owner;
    detached->parent = &parentObject;
    parentObject.children.push_back(std::move(detached));
    // Detaching leaves the scene pointer alone, so it still names the old scene here and tells
    // whether the subtree has to be switched.
    if (owner->scene != parentObject.scene) owner->SetSceneRecursive(*parentObject.scene);
  } else {
    // Without a parent the object becomes the last root of the scene it is already in.
    owner->scene->AdoptRoot(std::move(detached));
  }

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    // Scale is divided out axis by axis: a world scale of 6 under a parent scale of 2 becomes a
    // local 3. On an axis where the parent has 0 the world value is stored as it is, avoiding a
    // division by zero.
    const Vector3 parentScale = newParent ? newParent->LossyScale() : Vector3(1.0f);
    SetLocalScale(Vector3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                          parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                          parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z));
  } else {
    // The local values stay, but the cached world pose still belongs to the old parent.
    MarkWorldDirty();
  }
  // Last, because this may run Awake, OnEnable or OnDisable, which should see the final links and
  // pose. Nothing is called if the active state stays the same.
  owner->PropagateActivation(newParent ? newParent->owner->activeInHierarchy : true);
}

int Transform::ChildCount() const { return static_cast<int>(owner->children.size()); }

Transform& Transform::GetChild(int index) const { return owner->children.at(static_cast<size_t>(index))->transform; }

// A linear search; -1 means the object is in no list at the moment, as between detaching and
// adopting.
int Transform::GetSiblingIndex() const {
  const auto& siblings = owner->parent ? owner->parent->children : owner->scene->roots;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == owner) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = owner->parent ? owner->parent->children : owner->scene->roots;
  const int current = GetSiblingIndex();
  if (current < 0) return;
  // The target is the final position, after removal. In A B C D, moving A to 2 leaves B C D and
  // inserts at 2, giving B C A D. The upper clamp of size - 1 equals end() of the shortened list,
  // so that insert is still valid.
  const int target = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  std::unique_ptr<SceneObject> moving = std::move(siblings[static_cast<size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  siblings.insert(siblings.begin() + target, std::move(moving));
}

// Relies on the clamp in SetSiblingIndex: with four siblings the huge index becomes 3.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform& Transform::Root() {
  Transform* top = this;
  while (Transform* up = top->Parent()) top = up;
  return *top;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->Parent())
    if (t == &ancestor) return true;
  return false;
}

// Matches one level of direct children per segment and takes the first sibling of that name,
// without going back to try another. Inactive objects are found too.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Doubled, leading or trailing slashes are ignored, so "A//B" equals "A/B".
    if (segment.empty()) continue;
    const Transform* next = nullptr;
    for (const auto& child : current->owner->children) {
      if (child->name == segment) {
        next = &child->transform;
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  // An empty path, or one of slashes only, never moved down and counts as not found.
  return current == this ? nullptr : const_cast<Transform*>(current);
}

// Rule behind subtreeMarked: when it is set, this transform and all below it are dirty and flagged
// as changed. That allows the early return, so moving a large tree several times between two reads
// walks it once.
void Transform::MarkWorldDirty() {
  if (subtreeMarked) return;
  worldDirty = true;
  hasChanged = true;
  for (const auto& child : owner->children) child->transform.MarkWorldDirty();
  subtreeMarked = true;
}

// The local matrix has its own flag, so a moving parent does not make its children rebuild theirs.
void Transform::MarkLocalDirty() {
  localDirty = true;
  MarkWorldDirty();
}

void Transform::SetHasChanged(bool changed) {
  // Without clearing the marks, the next MarkWorldDirty would return early at a marked ancestor
  // and never set hasChanged here again. The loop can stop at the first unmarked transform, as
  // none above it is marked either.
  if (hasChanged && !changed) {
    // Whatever above was marked whole no longer is: this one reads as unchanged now.
    for (const Transform* t = this; t && t->subtreeMarked; t = t->Parent()) t->subtreeMarked = false;
  }
  hasChanged = changed;
}

void Transform::UpdateWorld() const {
  // A clean transform has clean ancestors, because marking always goes down the whole subtree. The
  // climb through the parents can therefore end at the first clean one.
  if (!worldDirty) return;
  if (localDirty) {
    // Translation times rotation times scale: a point is scaled first, then turned, then moved.
    localMatrix = glm::translate(Matrix4(1.0f), localPosition) * glm::mat4_cast(localRotation);
    localMatrix = glm::scale(localMatrix, localScale);
    localDirty = false;
  }
  if (const Transform* parent = Parent()) {
    parent->UpdateWorld();
    worldMatrix = parent->worldMatrix * localMatrix;
    // Rotation is carried along separately, since scale in the matrix would distort a rotation
    // extracted from it.
    worldRotation = parent->worldRotation * localRotation;
  } else {
    worldMatrix = localMatrix;
    worldRotation = localRotation;
  }
  worldDirty = false;
  // This one is clean now, so the next change must walk the subtree again.
  subtreeMarked = false;
  // The inverse is only computed when WorldInverse asks for it.
  inverseDirty = true;
}

const Matrix4& Transform::WorldInverse() const {
  UpdateWorld();
  if (inverseDirty) {
    worldInverse = glm::inverse(worldMatrix);
    inverseDirty = false;
  }
  return worldInverse;
}

void Transform::SetLocalPosition(const Vector3& position) {
  localPosition = position;
  MarkLocalDirty();
}

void Transform::SetLocalRotation(const Quaternion& rotation) {
  localRotation = Rotation::Normalize(rotation);
  MarkLocalDirty();
}

void Transform::SetLocalScale(const Vector3& scale) {
  localScale = scale;
  MarkLocalDirty();
}

Vector3 Transform::LocalEulerAngles() const { return Rotation::EulerAngles(localRotation); }

void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Rotation::Euler(degrees)); }

Vector3 Transform::Position() const {
  UpdateWorld();
  return Vector3(worldMatrix[3]);
}

Quaternion Transform::Rotation() const {
  UpdateWorld();
  return worldRotation;
}

// Multiplies the scales per axis and ignores rotations between the levels, so it is only
// approximate when a turned child sits under an unevenly scaled parent.
Vector3 Transform::LossyScale() const {
  Vector3 scale = localScale;
  for (const Transform* t = Parent(); t; t = t->Parent()) scale *= t->localScale;
  return scale;
}

Vector3 Transform::EulerAngles() const { return Rotation::EulerAngles(Rotation()); }

void Transform::SetPosition(const Vector3& position) {
  if (const Transform* parent = Parent()) {
    // With a parent at (10, 0, 0), unrotated and unscaled, the world position (12, 0, 0) is stored
    // as (2, 0, 0).
    localPosition = Vector3(parent->WorldInverse() * Vector4(position, 1.0f));
  } else {
    localPosition = position;
  }
  MarkLocalDirty();
}

void Transform::SetRotation(const Quaternion& rotation) {
  if (const Transform* parent = Parent()) {
    // Solves parent * local = world for local: under a parent turned 90 degrees about Y, a world
    // turn of 120 about Y is stored as 30.
    localRotation = Rotation::Normalize(glm::inverse(parent->Rotation()) * rotation);
  } else {
    localRotation = Rotation::Normalize(rotation);
  }
  MarkLocalDirty();
}

void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Rotation::Euler(degrees)); }

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

const Matrix4& Transform::LocalToWorldMatrix() const {
  UpdateWorld();
  return worldMatrix;
}

Matrix4 Transform::WorldToLocalMatrix() const { return WorldInverse(); }

Vector3 Transform::Forward() const { return Rotation() * Vector3(0.0f, 0.0f, 1.0f); }
Vector3 Transform::Right() const { return Rotation() * Vector3(1.0f, 0.0f, 0.0f); }
Vector3 Transform::Up() const { return Rotation() * Vector3(0.0f, 1.0f, 0.0f); }

void Transform::SetForward(const Vector3& direction) { SetRotation(Rotation::LookRotation(direction)); }
void Transform::SetRight(const Vector3& direction) {
  SetRotation(Rotation::FromToRotation(Vector3(1.0f, 0.0f, 0.0f), direction));
}
void Transform::SetUp(const Vector3& direction) {
  SetRotation(Rotation::FromToRotation(Vector3(0.0f, 1.0f, 0.0f), direction));
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  const Vector3 direction = worldTarget - Position();
  // Closer than a millionth of a unit there is no usable direction, so the rotation is kept.
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(Rotation::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.Position(), worldUp); }

void Transform::Translate(const Vector3& translation, Space relativeTo) {
  // Self turns the offset by the rotation but does not scale it, so the distance is in world units
  // either way.
  SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

// The side of the multiplication picks the axes: turn on the right acts about the object's own
// axes, turn on the left about the world's.
void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion turn = Rotation::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  const Quaternion turn = Rotation::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

// Swings the position about the point and turns the object by the same amount. Half a turn about Y
// around the origin takes (1, 0, 0) to (-1, 0, 0), up to rounding.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion turn = Rotation::AngleAxis(degrees, axis);
  SetPosition(point + turn * (Position() - point));
  SetRotation(turn * Rotation());
}

// Points take position, rotation and scale, vectors rotation and scale, directions rotation alone.
// For an unrotated object at (5, 0, 0) with scale 2, (1, 0, 0) becomes 7, 2 and 1 on x.
Vector3 Transform::TransformPoint(const Vector3& point) const {
  return Vector3(LocalToWorldMatrix() * Vector4(point, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
  return Vector3(WorldInverse() * Vector4(point, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& direction) const { return Rotation() * direction; }
Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
  return glm::inverse(Rotation()) * direction;
}
Vector3 Transform::TransformVector(const Vector3& vector) const { return glm::mat3(LocalToWorldMatrix()) * vector; }
Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
  // The 3x3 part drops the translation, so only rotation and scale are undone.
  return glm::inverse(glm::mat3(LocalToWorldMatrix())) * vector;
}

}  // namespace engine
