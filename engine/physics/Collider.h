#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicMaterial.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class RigidBody;

// The shape of a scene object for the physics world. A solid collider joins the nearest rigid body on its
// object or above it (several make a compound body); without one it is static. A trigger collider never
// pushes anything: it reports OnTriggerEnter/Stay/Exit once per overlapping collider per step.
//
// Fields are plain members so that loaders can set them before the component is attached; once attached,
// change them through the setters, which rebuild what the physics world holds.
class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger = false;
  PhysicMaterial material;
  // Offset of the shape in the object's local space (scaled with the object).
  Vector3 center{0.0f};

  // Authored fields (PhysicsTypes.cpp).
  static void Reflect(TypeBuilder<Collider>& type);

  bool IsTrigger() const { return isTrigger; }
  void SetIsTrigger(bool value);
  const PhysicMaterial& Material() const { return material; }
  void SetMaterial(const PhysicMaterial& value);
  const Vector3& Center() const { return center; }
  void SetCenter(const Vector3& value);

  // The rigid body this collider moves with, or null for a static one (as of the last physics update).
  RigidBody* AttachedRigidBody() const { return attachedBody; }
  // Stable for the life of the process; orders contact reports deterministically.
  uint32_t ColliderId() const { return colliderId; }

  // Bounding box of the shape in world space, as the physics world last placed it; zero before that.
  void GetWorldBounds(Vector3& minimum, Vector3& maximum) const;

 protected:
  Collider();
  // Builds the shape in the object's frame around `center`, with the object's scale applied. Null when the
  // current values make no shape (the reason is logged).
  virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
  // Non-convex shapes (height fields) can only be static or sit on kinematic bodies.
  virtual bool IsConvex() const { return true; }
  // Volume at the current values, for the automatic mass distribution.
  virtual float Volume(const Vector3& scale) const = 0;
  // Where the shape's own origin sits in the object's local (unscaled) frame: the centre, for most shapes.
  virtual Vector3 ShapeOffset(const Vector3& scale) const;
  // A value changed: the physics world rebuilds the shape before its next step or query.
  void MarkShapeDirty();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class RigidBody;
  friend class PhysicsSystem;

  uint32_t colliderId;
  PhysicsWorld* world = nullptr;
  bool pendingRegistration = false;
  // The world's view of this collider.
  RigidBody* attachedBody = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  // Its own collision object: static colliders and triggers (which follow their body).
  std::unique_ptr<btCollisionObject> ownObject;
  bool ownObjectInWorld = false;
  bool needsResolve = true;
  bool needsShape = true;
  int childIndex = -1;
  int cachedLayer = -1;
  uint32_t cachedMatrixVersion = 0;
  Vector3 builtScale{1.0f};
  // Pose of the shape's origin in the attached body's object frame (unscaled); for a static collider, in the
  // world.
  Vector3 poseInBodyPosition{0.0f};
  Quaternion poseInBodyRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool convexErrorLogged = false;
  // The behaviours that hear this collider's contacts, kept until a component is added to or removed from
  // its object or its body's object (the signature changes then).
  std::vector<Behaviour*> receivers;
  uint64_t receiverSignature = 0;
  bool receiversKnown = false;
};

}  // namespace engine
