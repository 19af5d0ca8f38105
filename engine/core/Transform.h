#pragma once
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

class SceneObject;

enum class Space { World, Self };

// The pose of a scene object: a local position, rotation and scale relative to the parent, with the world pose
// derived (and cached until something above it moves). Children are kept in sibling order by the owning
// scene object; this class is its spatial face.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& GetSceneObject() const { return *owner; }

  // Hierarchy.
  Transform* Parent() const;
  // Re-parents under parent (null: a root of the parent's scene, or of the own scene). With
  // worldPositionStays the world pose is kept; otherwise the local pose is. Refuses (logs an error) a parent
  // that is this transform or one of its descendants.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const;
  Transform& GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  Transform& Root();
  bool IsChildOf(const Transform& ancestor) const;  // true for itself, as game engines do
  // A child by name, or by a path of names separated by '/', below this transform. Null when absent.
  Transform* Find(std::string_view path) const;

  // Local pose.
  const Vector3& LocalPosition() const { return localPosition; }
  const Quaternion& LocalRotation() const { return localRotation; }
  const Vector3& LocalScale() const { return localScale; }
  void SetLocalPosition(const Vector3& position);
  void SetLocalRotation(const Quaternion& rotation);
  void SetLocalScale(const Vector3& scale);
  Vector3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  // World pose.
  Vector3 Position() const;
  Quaternion Rotation() const;
  Vector3 LossyScale() const;
  Vector3 EulerAngles() const;
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);
  void SetEulerAngles(const Vector3& degrees);
  void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
  const Matrix4& LocalToWorldMatrix() const;
  Matrix4 WorldToLocalMatrix() const;

  Vector3 Forward() const;
  Vector3 Right() const;
  Vector3 Up() const;
  // Turns the transform so that its forward axis points along direction.
  void SetForward(const Vector3& direction);
  void SetRight(const Vector3& direction);
  void SetUp(const Vector3& direction);

  void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0.0f, 1.0f, 0.0f));
  void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0.0f, 1.0f, 0.0f));
  void Translate(const Vector3& translation, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);

  // Points carry position, rotation and scale; directions only rotation; vectors rotation and scale.
  Vector3 TransformPoint(const Vector3& point) const;
  Vector3 InverseTransformPoint(const Vector3& point) const;
  Vector3 TransformDirection(const Vector3& direction) const;
  Vector3 InverseTransformDirection(const Vector3& direction) const;
  Vector3 TransformVector(const Vector3& vector) const;
  Vector3 InverseTransformVector(const Vector3& vector) const;

  // Set whenever this transform's world pose changes (also through a parent); cleared by whoever consumes it,
  // such as the physics layer pushing kinematic moves.
  bool HasChanged() const { return hasChanged; }
  void SetHasChanged(bool changed);

 private:
  friend class SceneObject;
  friend class Scene;
  void MarkWorldDirty();
  void MarkLocalDirty();
  void UpdateWorld() const;
  const Matrix4& WorldInverse() const;

  SceneObject* owner;
  Vector3 localPosition{0.0f};
  Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale{1.0f};

  mutable bool worldDirty = true;
  // The local matrix is kept while only something above moves.
  mutable bool localDirty = true;
  // This transform and every one below it are dirty and changed, and so marked: marking it again has nothing
  // to do. Cleared when it is brought up to date, and on it and everything above when one below it is told it
  // has not changed. A transform marked has every child marked, so a clear walking up stops at the first one
  // that is not.
  mutable bool subtreeMarked = false;
  // The inverse of worldMatrix, worked out when first asked for after the world pose changed.
  mutable bool inverseDirty = true;
  mutable Matrix4 worldInverse{1.0f};
  mutable Matrix4 localMatrix{1.0f};
  mutable Matrix4 worldMatrix{1.0f};
  mutable Quaternion worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool hasChanged = true;
};

}  // namespace engine
