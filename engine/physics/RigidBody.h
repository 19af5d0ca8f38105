#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/reflect/TypeBuilderFwd.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class Joint;
class PhysicsWorld;

enum class ForceMode {
  Force,           // continuous, N: scaled by the step and the mass
  Acceleration,    // continuous, m/s²: scaled by the step only
  Impulse,         // instant, N·s: scaled by the mass
  VelocityChange,  // instant, m/s
};

// Axes a body may not move along or turn about (world axes).
enum RigidbodyConstraints : uint32_t {
  RIGIDBODY_CONSTRAINTS_NONE = 0,
  FREEZE_POSITION_X = 1u << 1,
  FREEZE_POSITION_Y = 1u << 2,
  FREEZE_POSITION_Z = 1u << 3,
  FREEZE_ROTATION_X = 1u << 4,
  FREEZE_ROTATION_Y = 1u << 5,
  FREEZE_ROTATION_Z = 1u << 6,
  FREEZE_POSITION = FREEZE_POSITION_X | FREEZE_POSITION_Y | FREEZE_POSITION_Z,
  FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z,
  FREEZE_ALL = FREEZE_POSITION | FREEZE_ROTATION,
};

enum class CollisionDetectionMode { Discrete, Continuous };

// A simulated body: the colliders on its object and below it (down to the next rigid body) are its shape.
// Each physics step the world moves it and writes its pose back to its scene object; moving the object
// yourself teleports it (or, when kinematic, moves it with the velocity of that move).
//
// Angular velocities are in radians per second. Fields are plain members for loaders; once attached, change
// them through the setters.
class RigidBody : public Behaviour {
 public:
  RigidBody();
  ~RigidBody() override;

  float mass = 1.0f;
  // Velocity lost per second as a fraction (v ← v × (1 − drag × step) each step), as game engines apply it.
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  uint32_t constraints = RIGIDBODY_CONSTRAINTS_NONE;
  // In the object's local frame; used instead of the colliders' centroid when automaticCenterOfMass is off.
  Vector3 centerOfMass{0.0f};
  bool automaticCenterOfMass = true;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  // Below both speeds for two seconds, a body falls asleep (m/s and rad/s).
  float sleepLinearThreshold = 0.1f;
  float sleepAngularThreshold = 0.1f;

  // Authored fields (PhysicsTypes.cpp).
  static void Reflect(TypeBuilder<RigidBody>& type);

  float Mass() const { return mass; }
  void SetMass(float value);
  float Drag() const { return drag; }
  void SetDrag(float value);
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  bool IsKinematic() const { return isKinematic; }
  void SetIsKinematic(bool value);
  uint32_t Constraints() const { return constraints; }
  void SetConstraints(uint32_t value);
  // Local centre of mass in use (the automatic one until set).
  Vector3 CenterOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 WorldCenterOfMass() const;
  // Principal moments about the centre of mass, body axes (kg·m²).
  Vector3 InertiaTensor() const;
  CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetectionMode; }
  void SetCollisionDetectionMode(CollisionDetectionMode value);
  void SetSleepThresholds(float linear, float angular);

  Vector3 Velocity() const;
  void SetVelocity(const Vector3& value);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& value);
  // Velocity of a world point carried by the body.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  // The pose of the body's object as the simulation holds it.
  Vector3 Position() const;
  Quaternion Rotation() const;
  // Teleports (no velocity from the jump).
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);
  // A kinematic body travels there during the next step, pushing what it meets; a dynamic one is teleported.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // The colliders that make up its shape (solid ones, as of the last physics update).
  const std::vector<Collider*>& AttachedColliders() const { return colliders; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class PhysicsSystem;
  friend class Collider;
  friend class Joint;

  void MarkRebuild();
  // Impulses need the body's mass properties: apply pending changes first.
  void EnsureBuilt();
  void ApplyConstraintFactors();
  void ApplyDamping();
  void ApplyGravitySetting();
  void ApplySleepThresholds();
  void ApplyContinuousCollision();
  // Body-frame pose of the object's frame.
  void ObjectPoseFromBody(Vector3& position, Quaternion& rotation) const;
  void PlaceAtObject();
  // In the world's simulation: in the Bullet world or parked beside it.
  bool Simulated() const { return inWorld || parked; }
  // A parked body's velocity as Bullet gives a kinematic body after each step: that of the move from the pose
  // before the last step to the pose it stepped from (zero when it did not move).
  void SettleParkedVelocity() const;
  // Places a parked body at its object's pose for the coming step (what a teleport does, without Bullet).
  void MoveParkedToObject();
  // The shape of a body without colliders (Bullet needs one).
  static btCollisionShape* PlaceholderShape();

  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  PhysicsWorld* world = nullptr;
  bool pendingRegistration = false;
  bool inWorld = false;
  // Kinematic with no collider and no joint to a body it could move: kept out of the Bullet world, so that it
  // costs no bounding-box update and no broadphase work, until a collider, a trigger or such a joint appears.
  // Its btRigidBody still follows the object; the velocity of each move is worked out when asked for.
  bool parked = false;
  // The step that saw a parked body's last move, and the step count its velocity was last worked out at.
  uint64_t parkedMoveStep = 0;
  mutable uint64_t parkedSettledStep = 0;
  bool needsRebuild = true;
  std::vector<Collider*> colliders;
  std::vector<Collider*> triggers;
  std::vector<Joint*> joints;
  // The centre of mass in use, object frame (unscaled).
  Vector3 comLocal{0.0f};
  Vector3 inertiaLocal{1.0f};
  // Before the step: for the contacts' relative velocity and for holding frozen axes.
  Vector3 preStepVelocity{0.0f};
  Vector3 preStepCom{0.0f};
  bool awakeLastStep = true;
  bool kinematicTargetPending = false;
  int cachedLayer = -1;
  uint32_t cachedMatrixVersion = 0;
};

}  // namespace engine
