/*
 * Handles a joint's registration, its links to two bodies and its rebuilds. Enabling queues it
 * with the PhysicsSystem; disabling or destroying it undoes that. Setters that change the joint's
 * geometry ask for new anchoring and a rebuild, while the break limits go straight to the live
 * constraint.
 */
#include "engine/physics/Joint.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Joint::Joint() = default;

Joint::~Joint() {
  if (world) {
    // The world has to let go before the constraint member is destroyed with this object.
    world->RemoveJoint(*this);
  } else if (pendingRegistration) {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Dequeue(*this);
  }
}

void Joint::OnEnable() {
  // Re-anchored from the current poses each time it is enabled.
  needsAnchoring = true;
  if (PhysicsSystem* system = PhysicsSystem::Current()) {
    system->Enqueue(*this);
  } else {
    Log::Warning(fmt::format("{} on '{}' isn't simulated: the engine has no PhysicsSystem", TypeName(),
                             GetSceneObject().Path()));
  }
}

void Joint::OnDisable() {
  if (world) {
    world->RemoveJoint(*this);
  } else if (pendingRegistration) {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Dequeue(*this);
  }
}

RigidBody* Joint::OwnBody() const { return GetSceneObject().GetComponent<RigidBody>(); }

void Joint::MarkRebuild() {
  needsBuild = true;
  if (world) {
    // The outdated constraint goes at once, and the joint is then marked for the world to build a
    // new one.
    world->RemoveJointConstraint(*this);
    world->MarkJointDirty(*this);
  }
}

void Joint::ForgetBodies() {
  // Both bodies list this joint, so the entries go before the pointers are cleared; otherwise a
  // body could keep a dangling joint.
  if (bodyA) std::erase(bodyA->joints, this);
  if (bodyB) std::erase(bodyB->joints, this);
  bodyA = nullptr;
  bodyB = nullptr;
}

void Joint::ApplyBreakThreshold() {
  if (!constraint) return;
  // One threshold serves the whole constraint, so the smaller limit wins: 500 and 200 give 200 ×
  // the step time. Negative limits count as 0, and two infinite ones make it unbreakable.
  const float limit = std::min(breakForce, breakTorque);
  // Bullet limits the impulse of each constraint row within one step.
  constraint->setBreakingImpulseThreshold(std::isfinite(limit) ? std::max(limit, 0.0f) * Time::FIXED_DELTA_TIME
                                                               : SIMD_INFINITY);
}

void Joint::SetConnectedBody(RigidBody* body) {
  connectedBody = body;
  needsAnchoring = true;
  MarkRebuild();
}

void Joint::SetAnchor(const Vector3& value) {
  anchor = value;
  needsAnchoring = true;
  MarkRebuild();
}

void Joint::SetAxis(const Vector3& value) {
  axis = value;
  needsAnchoring = true;
  MarkRebuild();
}

void Joint::SetSecondaryAxis(const Vector3& value) {
  secondaryAxis = value;
  needsAnchoring = true;
  MarkRebuild();
}

void Joint::SetConnectedAnchor(const Vector3& value) {
  connectedAnchor = value;
  // A connected anchor set by hand must not be replaced by one taken from the poses.
  autoConfigureConnectedAnchor = false;
  needsAnchoring = true;
  MarkRebuild();
}

void Joint::SetBreakForce(float value) {
  breakForce = value;
  ApplyBreakThreshold();
}

void Joint::SetBreakTorque(float value) {
  breakTorque = value;
  ApplyBreakThreshold();
}

void Joint::SetEnableCollision(bool value) {
  enableCollision = value;
  // Bullet takes the collision choice when a constraint is added to its world, hence the rebuild.
  // The anchoring is kept, so the joint doesn't shift to the current poses.
  MarkRebuild();
}

}  // namespace engine
