/*
 * Ties a scene object to one Bullet body, which exists from construction on, so settings and
 * velocities have a place to go before any world takes the body in. Enabling queues it with the
 * physics system; disabling or destroying takes it out of the world or the queue. Setters store
 * their value and either pass it to Bullet at once or, when mass, centre or kind of body changes,
 * ask for a rebuild. Bullet's pose is that of the centre of mass, so each pose going in or out is
 * shifted by comLocal. A parked body sits outside Bullet's world, and its velocity is worked out
 * from its last move only when needed.
 */
#include "engine/physics/RigidBody.h"

#include <LinearMath/btTransformUtil.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Bullet multiplies linear pushes by this factor, so 0 locks a world axis: freezing only Y gives
// (1, 0, 1).
btVector3 LinearFactor(uint32_t constraints) {
  return btVector3((constraints & FREEZE_POSITION_X) ? 0.0f : 1.0f, (constraints & FREEZE_POSITION_Y) ? 0.0f : 1.0f,
                   (constraints & FREEZE_POSITION_Z) ? 0.0f : 1.0f);
}
btVector3 AngularFactor(uint32_t constraints) {
  return btVector3((constraints & FREEZE_ROTATION_X) ? 0.0f : 1.0f, (constraints & FREEZE_ROTATION_Y) ? 0.0f : 1.0f,
                   (constraints & FREEZE_ROTATION_Z) ? 0.0f : 1.0f);
}
// Bullet damps by (1 − d)^step; this d gives the per-step factor 1 − drag × step that game engines use.
float BulletDamping(float drag) {
  const float step = Time::FIXED_DELTA_TIME;
  // With a drag of 2 and a step of 0.02 the factor is 0.96 and d is 1 - 0.96^50, about 0.87;
  // Bullet's (1 - 0.87)^0.02 leads back to 0.96. Once drag × step reaches 1 the factor stops at 0
  // and the body loses all its speed in one step.
  const float factor = std::max(0.0f, 1.0f - std::max(drag, 0.0f) * step);
  return std::clamp(1.0f - std::pow(factor, 1.0f / step), 0.0f, 1.0f);
}
}  // namespace

// One static sphere shared by the bodies that have no shape of their own yet, so no body may
// change or free it.
btCollisionShape* RigidBody::PlaceholderShape() {
  static btSphereShape placeholder(0.05f);
  return &placeholder;
}

RigidBody::RigidBody() {
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, PlaceholderShape(), btVector3(1.0f, 1.0f, 1.0f));
  body = std::make_unique<btRigidBody>(info);
  // The index and pointer are how a Bullet object found by a query or a contact leads back to this
  // body.
  body->setUserPointer(this);
  body->setUserIndex(BULLET_OBJECT_BODY);
}

RigidBody::~RigidBody() {
  // Freed without tear-down (a scene freed at shutdown).
  if (world) {
    world->RemoveBody(*this);
  } else if (pendingRegistration) {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Dequeue(*this);
  }
}

void RigidBody::OnEnable() {
  if (PhysicsSystem* system = PhysicsSystem::Current()) {
    system->Enqueue(*this);
  } else {
    Log::Warning(
        fmt::format("Rigid body on '{}' isn't simulated: the engine has no PhysicsSystem", GetSceneObject().Path()));
  }
}

void RigidBody::OnDisable() {
  if (world) {
    world->RemoveBody(*this);
  } else if (pendingRegistration) {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Dequeue(*this);
  }
}

void RigidBody::MarkRebuild() {
  // Set without a world too, where there is no dirty list to remember the change.
  needsRebuild = true;
  if (world) world->MarkBodyDirty(*this);
}

// For calls that need the final inertia or centre of mass now and can't wait for the next step:
// the flush takes in queued bodies and carries out pending rebuilds.
void RigidBody::EnsureBuilt() {
  if (!needsRebuild && !pendingRegistration) return;
  if (PhysicsSystem* system = PhysicsSystem::Current()) system->Flush();
}

void RigidBody::SetMass(float value) {
  // The floor keeps the ratio below finite when the old mass was zero.
  const float old = std::max(mass, 1e-7f);
  mass = value;
  if (inWorld && !needsRebuild && !isKinematic) {
    // The shape is unchanged: scale the inertia with the mass.
    const float scaled = std::max(mass, 1e-7f);
    // Inertia grows in proportion to mass for a fixed shape: going from 2 to 6 triples it.
    inertiaLocal *= scaled / old;
    body->setMassProps(scaled, ToBt(inertiaLocal));
    // Setting the mass changes only the local inertia; the world-space tensor that Bullet solves
    // with has to be refreshed separately.
    body->updateInertiaTensor();
    return;
  }
  MarkRebuild();
}

void RigidBody::SetDrag(float value) {
  drag = value;
  ApplyDamping();
}

void RigidBody::SetAngularDrag(float value) {
  angularDrag = value;
  ApplyDamping();
}

void RigidBody::ApplyDamping() { body->setDamping(BulletDamping(drag), BulletDamping(angularDrag)); }

void RigidBody::SetUseGravity(bool value) {
  useGravity = value;
  ApplyGravitySetting();
}

// The flag matters as much as the value: Bullet hands the world's gravity to a body when it is
// added, unless the flag is set. RefreshFilter calls this after it has taken a body out and added
// it again.
void RigidBody::ApplyGravitySetting() {
  int flags = body->getFlags();
  if (useGravity) {
    body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(ToBt(world ? world->Gravity() : Physics::GRAVITY));
  } else {
    body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0, 0, 0));
  }
  // A sleeping body would otherwise hang in place after its gravity was switched on.
  if (inWorld && !isKinematic) body->activate(true);
}

void RigidBody::SetIsKinematic(bool value) {
  if (isKinematic == value) return;
  isKinematic = value;
  MarkRebuild();
}

void RigidBody::SetConstraints(uint32_t value) {
  constraints = value;
  ApplyConstraintFactors();
}

void RigidBody::ApplyConstraintFactors() {
  const btVector3 linear = LinearFactor(constraints);
  const btVector3 angular = AngularFactor(constraints);
  body->setLinearFactor(linear);
  body->setAngularFactor(angular);
  // The factors only limit later pushes, so the speed a body already has along a frozen axis is
  // removed here: (3, 2, 0) with Y frozen becomes (3, 0, 0).
  body->setLinearVelocity(body->getLinearVelocity() * linear);
  body->setAngularVelocity(body->getAngularVelocity() * angular);
  // The gyroscopic term would turn a body with frozen rotation axes about them.
  int flags = body->getFlags();
  if (constraints & FREEZE_ROTATION) {
    flags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  } else {
    flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  }
  body->setFlags(flags);
  if (inWorld && !isKinematic) body->activate(true);
}

// comLocal has the object's scale in it, and dividing takes it out again: 0.6 at scale 2 reads as
// 0.3. It reads comLocal, so a centre just set shows only after the rebuild.
Vector3 RigidBody::CenterOfMass() const {
  const Vector3 scale = GetTransform().LossyScale();
  return Vector3(scale.x != 0.0f ? comLocal.x / scale.x : 0.0f, scale.y != 0.0f ? comLocal.y / scale.y : 0.0f,
                 scale.z != 0.0f ? comLocal.z / scale.z : 0.0f);
}

void RigidBody::SetCenterOfMass(const Vector3& local) {
  centerOfMass = local;
  automaticCenterOfMass = false;
  MarkRebuild();
}

void RigidBody::ResetCenterOfMass() {
  automaticCenterOfMass = true;
  MarkRebuild();
}

Vector3 RigidBody::WorldCenterOfMass() const {
  if (Simulated()) return FromBt(body->getCenterOfMassPosition());
  const Transform& transform = GetTransform();
  return transform.Position() + transform.Rotation() * comLocal;
}

Vector3 RigidBody::InertiaTensor() const { return inertiaLocal; }

void RigidBody::SetCollisionDetectionMode(CollisionDetectionMode value) {
  collisionDetectionMode = value;
  ApplyContinuousCollision();
}

// Reads the bounds of the shape the body has now, so it must run again when that shape is
// replaced.
void RigidBody::ApplyContinuousCollision() {
  if (collisionDetectionMode == CollisionDetectionMode::Discrete) {
    body->setCcdMotionThreshold(0.0f);
    body->setCcdSweptSphereRadius(0.0f);
    return;
  }
  btVector3 low;
  btVector3 high;
  body->getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
  const btVector3 half = (high - low) * 0.5f;
  // Half extents of (1, 0.5, 0.1) give a threshold of 0.1 and a sphere of radius 0.08. The floor
  // keeps the threshold above zero, which for Bullet means no continuous collision.
  const float thinnest = std::max(std::min({half.x(), half.y(), half.z()}), 1e-3f);
  // Sweep a sphere that fits inside the shape once a step moves it further than that.
  body->setCcdMotionThreshold(thinnest);
  body->setCcdSweptSphereRadius(0.8f * thinnest);
}

void RigidBody::SetSleepThresholds(float linear, float angular) {
  sleepLinearThreshold = linear;
  sleepAngularThreshold = angular;
  ApplySleepThresholds();
}

void RigidBody::ApplySleepThresholds() { body->setSleepingThresholds(sleepLinearThreshold, sleepAngularThreshold); }

Vector3 RigidBody::Velocity() const {
  SettleParkedVelocity();
  return FromBt(body->getLinearVelocity());
}

void RigidBody::SetVelocity(const Vector3& value) {
  // Settling has to come first: done later in the same step, it would overwrite the value set
  // here.
  SettleParkedVelocity();
  body->setLinearVelocity(ToBt(value) * body->getLinearFactor());
  // Setting a velocity of zero doesn't wake a sleeping body.
  if (inWorld && !isKinematic && value != Vector3(0.0f)) body->activate(true);
}

Vector3 RigidBody::AngularVelocity() const {
  SettleParkedVelocity();
  return FromBt(body->getAngularVelocity());
}

void RigidBody::SetAngularVelocity(const Vector3& value) {
  SettleParkedVelocity();
  body->setAngularVelocity(ToBt(value) * body->getAngularFactor());
  if (inWorld && !isKinematic && value != Vector3(0.0f)) body->activate(true);
}

Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
  SettleParkedVelocity();
  // Bullet wants the offset from the centre of mass and adds spin × offset to the linear velocity:
  // a spin of (0, 0, 2) at offset (1, 0, 0) adds (0, 2, 0).
  return FromBt(body->getVelocityInLocalPoint(ToBt(worldPoint) - body->getCenterOfMassPosition()));
}

// The inverse of PlaceAtObject: the turned centre offset is subtracted from Bullet's origin to get
// the object's position.
void RigidBody::ObjectPoseFromBody(Vector3& position, Quaternion& rotation) const {
  const btTransform& pose = body->getWorldTransform();
  rotation = glm::normalize(FromBt(pose.getRotation()));
  position = FromBt(pose.getOrigin()) - rotation * comLocal;
}

void RigidBody::PlaceAtObject() {
  // The velocity of the previous move is worked out while the two poses it needs are still there.
  SettleParkedVelocity();
  const Transform& transform = GetTransform();
  const Quaternion rotation = transform.Rotation();
  body->setCenterOfMassTransform(ToBt(transform.Position() + rotation * comLocal, rotation));
  // The world's own bounds pass skips kinematic bodies, so without this one would keep its old
  // bounding box after a teleport.
  if (inWorld && world) world->BulletWorld().updateSingleAabb(body.get());
  if (parked && world) parkedMoveStep = world->StepCount();
}

// The lighter path that SyncParked takes for a parked body whose object moved. Needs a world, for
// its step count.
void RigidBody::MoveParkedToObject() {
  // The velocity from before is no longer asked for once this step has run: no need to work it out first.
  const Transform& transform = GetTransform();
  const Quaternion rotation = transform.Rotation();
  // Must precede the new pose: the interpolation pose serves as the start of the move when the
  // velocity is worked out.
  body->setInterpolationWorldTransform(body->getWorldTransform());
  body->setWorldTransform(ToBt(transform.Position() + rotation * comLocal, rotation));
  parkedMoveStep = world->StepCount();
}

// Derives a parked body's velocity from its start and end poses, at most once per step. A move of
// 0.1 over a step of 0.02 gives 5.
void RigidBody::SettleParkedVelocity() const {
  if (!parked || !world || parkedSettledStep == world->StepCount()) return;
  parkedSettledStep = world->StepCount();
  if (!(world->LastStepSeconds() > 0.0f)) return;
  const btTransform& to = body->getWorldTransform();
  // A move counts only in the step right after the one it was made in. With an older move both
  // poses are the same and the velocity drops to zero.
  const btTransform& from = parkedMoveStep + 1 == world->StepCount() ? body->getInterpolationWorldTransform() : to;
  btVector3 linear;
  btVector3 angular;
  btTransformUtil::calculateVelocity(from, to, world->LastStepSeconds(), linear, angular);
  body->setLinearVelocity(linear);
  body->setAngularVelocity(angular);
  // The next move starts from here.
  body->setInterpolationWorldTransform(to);
}

// While simulated this reads Bullet's pose, so after MovePosition it returns the target although
// the object itself moves only at write-back.
Vector3 RigidBody::Position() const {
  if (!Simulated()) return GetTransform().Position();
  Vector3 position;
  Quaternion rotation;
  ObjectPoseFromBody(position, rotation);
  return position;
}

Quaternion RigidBody::Rotation() const {
  if (!Simulated()) return GetTransform().Rotation();
  Vector3 position;
  Quaternion rotation;
  ObjectPoseFromBody(position, rotation);
  return rotation;
}

void RigidBody::SetPosition(const Vector3& position) {
  // The object moves first, because PlaceAtObject reads its pose from there. Clearing the pending
  // flag drops a move requested earlier, which the teleport replaces.
  GetTransform().SetPosition(position);
  kinematicTargetPending = false;
  if (Simulated()) PlaceAtObject();
}

void RigidBody::SetRotation(const Quaternion& rotation) {
  GetTransform().SetRotation(rotation);
  kinematicTargetPending = false;
  if (Simulated()) PlaceAtObject();
}

// A kinematic body's object stays where it is until WriteBack sees the pending flag and copies the
// pose out. Any other body, or one that isn't simulated, is teleported.
void RigidBody::MovePosition(const Vector3& position) {
  if (!isKinematic || !Simulated()) {
    SetPosition(position);
    return;
  }
  // Only the target: the step derives the velocity of the move from it.
  SettleParkedVelocity();
  btTransform target = body->getWorldTransform();
  // Taken from Bullet's pose rather than the object's, so a MoveRotation made earlier in the same
  // step is kept.
  const Quaternion rotation = FromBt(target.getRotation());
  target.setOrigin(ToBt(position + rotation * comLocal));
  body->setWorldTransform(target);
  kinematicTargetPending = true;
  if (parked) parkedMoveStep = world->StepCount();
}

void RigidBody::MoveRotation(const Quaternion& rotation) {
  if (!isKinematic || !Simulated()) {
    SetRotation(rotation);
    return;
  }
  SettleParkedVelocity();
  btTransform target = body->getWorldTransform();
  const Quaternion old = FromBt(target.getRotation());
  // The turn is about the object's origin, not the centre of mass, so the centre has to swing
  // round. With the object at zero and comLocal (1, 0, 0), a quarter turn about Z moves Bullet's
  // origin from (1, 0, 0) to (0, 1, 0).
  const Vector3 objectPosition = FromBt(target.getOrigin()) - old * comLocal;
  const Quaternion turned = glm::normalize(rotation);
  target.setRotation(ToBt(turned));
  target.setOrigin(ToBt(objectPosition + turned * comLocal));
  body->setWorldTransform(target);
  kinematicTargetPending = true;
  if (parked) parkedMoveStep = world->StepCount();
}

// Force and Acceleration add up in Bullet until the step applies them; Impulse and VelocityChange
// alter the velocity at once. Kinematic bodies ignore all four.
void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic || force == Vector3(0.0f)) return;
  const btVector3 value = ToBt(force);
  switch (mode) {
    case ForceMode::Force: body->applyCentralForce(value); break;
    case ForceMode::Acceleration: body->applyCentralForce(value * std::max(mass, 1e-7f)); break;
    case ForceMode::Impulse:
      // Divides by our own mass, since Bullet's body keeps the mass of 1 from its construction
      // until it is built. An impulse of 6 on a mass of 2 adds 3.
      body->setLinearVelocity(body->getLinearVelocity() + value / std::max(mass, 1e-7f) * body->getLinearFactor());
      break;
    case ForceMode::VelocityChange:
      body->setLinearVelocity(body->getLinearVelocity() + value * body->getLinearFactor());
      break;
  }
  body->activate(true);
}

void RigidBody::AddRelativeForce(const Vector3& localForce, ForceMode mode) { AddForce(Rotation() * localForce, mode); }

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic || torque == Vector3(0.0f)) return;
  // Unlike a central force, a torque depends on the inertia tensor, which is known only once the
  // shape is built.
  EnsureBuilt();
  const btVector3 value = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: body->applyTorque(value); break;
    case ForceMode::Acceleration: {
      // τ = I α with the world inertia tensor.
      const btMatrix3x3& basis = body->getWorldTransform().getBasis();
      // The inertia is stored per local axis, so the acceleration is turned into the body's frame,
      // scaled there and turned back. With inertia (2, 4, 6), a local acceleration of (0, 3, 0)
      // needs a torque of (0, 12, 0).
      const btVector3 local = basis.transpose() * value;
      body->applyTorque(basis * (local * ToBt(inertiaLocal)));
      break;
    }
    case ForceMode::Impulse: body->applyTorqueImpulse(value); break;
    case ForceMode::VelocityChange:
      body->setAngularVelocity(body->getAngularVelocity() + value * body->getAngularFactor());
      break;
  }
  body->activate(true);
}

void RigidBody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
  AddTorque(Rotation() * localTorque, mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
  if (isKinematic || force == Vector3(0.0f)) return;
  EnsureBuilt();
  // The arm starts at the centre of mass, so that must be final before this line. A force whose
  // line misses the centre also turns the body.
  const btVector3 arm = ToBt(worldPosition) - body->getCenterOfMassPosition();
  const float bodyMass = std::max(mass, 1e-7f);
  switch (mode) {
    case ForceMode::Force: body->applyForce(ToBt(force), arm); break;
    case ForceMode::Acceleration: body->applyForce(ToBt(force * bodyMass), arm); break;
    case ForceMode::Impulse: body->applyImpulse(ToBt(force), arm); break;
    // Multiplying by the mass cancels Bullet's division by it, so the centre gains exactly the
    // velocity given while the arm still adds spin.
    case ForceMode::VelocityChange: body->applyImpulse(ToBt(force * bodyMass), arm); break;
  }
  body->activate(true);
}

// A kinematic body, or one outside Bullet's world, is never reported as asleep.
bool RigidBody::IsSleeping() const { return inWorld && !isKinematic && !body->isActive(); }

void RigidBody::Sleep() {
  if (!inWorld || isKinematic) return;
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  // The velocities are cleared first so that the body doesn't resume its old motion on waking. The
  // forced variant sets the state even where Bullet's plain setter would refuse.
  body->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (inWorld && !isKinematic) body->activate(true);
}

}  // namespace engine
