#pragma once
#include <limits>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace engine {

class PhysicsWorld;
class RigidBody;

// Binds the rigid body on its own object to `connectedBody` (or to the world when that is null). The joint's
// frame sits at `anchor` in the object's local space, its primary axis along `axis`, its secondary axis
// along `secondaryAxis`. With autoConfigureConnectedAnchor the other side's frame is taken from the poses at
// the moment the joint is enabled: disabling and enabling it again re-anchors it where the bodies are.
//
// A joint whose constraint needs more than breakForce (N) or, for its angular rows, breakTorque (N·m) during
// a step breaks: it raises onJointBreak with the force and then destroys itself.
class Joint : public Behaviour {
 public:
  ~Joint() override;

  Ref<RigidBody> connectedBody;
  Vector3 anchor{0.0f};
  Vector3 axis{1.0f, 0.0f, 0.0f};
  Vector3 secondaryAxis{0.0f, 1.0f, 0.0f};
  bool autoConfigureConnectedAnchor = true;
  // The joint frame's position in the connected body's local space (in the world without a body).
  Vector3 connectedAnchor{0.0f};
  float breakForce = std::numeric_limits<float>::infinity();
  float breakTorque = std::numeric_limits<float>::infinity();
  // Whether the two joined bodies still collide with each other.
  bool enableCollision = false;

  Event<float> onJointBreak;

  void SetConnectedBody(RigidBody* body);
  void SetAnchor(const Vector3& value);
  void SetAxis(const Vector3& value);
  void SetSecondaryAxis(const Vector3& value);
  void SetConnectedAnchor(const Vector3& value);
  void SetBreakForce(float value);
  void SetBreakTorque(float value);
  void SetEnableCollision(bool value);

  bool IsBroken() const { return broken; }
  // The rigid body on the joint's own object.
  RigidBody* OwnBody() const;

 protected:
  Joint();
  // Builds the constraint between the two bodies' centre-of-mass frames; b is null for the world (frameB is
  // then a world frame). The frames' x axis is the joint axis, y the secondary axis.
  virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b, const btTransform& frameA,
                                                              const btTransform& frameB) = 0;
  // Pushes limits and motors to the live constraint.
  virtual void ApplySettings() {}
  btTypedConstraint* Constraint() const { return constraint.get(); }
  void MarkRebuild();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsSystem;
  friend class RigidBody;

  void ApplyBreakThreshold();
  void ForgetBodies();

  std::unique_ptr<btTypedConstraint> constraint;
  PhysicsWorld* world = nullptr;
  bool pendingRegistration = false;
  bool needsBuild = true;
  bool needsAnchoring = true;
  bool broken = false;
  bool inWorld = false;
  bool missingBodyLogged = false;
  RigidBody* bodyA = nullptr;
  RigidBody* bodyB = nullptr;
  // The joint frame in the connected body's object frame (unscaled), or in the world.
  Vector3 connectedFramePosition{0.0f};
  Quaternion connectedFrameRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
