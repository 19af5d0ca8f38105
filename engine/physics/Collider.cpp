/*
 * Ties a collider's life cycle to the physics world. Enabling queues it with the PhysicsSystem;
 * disabling or destroying it takes it out of the world, or out of the queue if it is still waiting
 * there. Setters store a value and mark the shape stale, leaving the rebuild to the world.
 */
#include "engine/physics/Collider.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {
uint32_t nextColliderId = 1;
}

Collider::Collider() : colliderId(nextColliderId++) {}

Collider::~Collider() {
  // Freed without tear-down (a scene freed at shutdown).
  if (world) {
    world->RemoveCollider(*this);
  } else if (pendingRegistration) {
    // Still queued, so the queue must let go of it before the memory is freed.
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Dequeue(*this);
  }
}

void Collider::OnEnable() {
  if (PhysicsSystem* system = PhysicsSystem::Current()) {
    system->Enqueue(*this);
  } else {
    Log::Warning(fmt::format("{} on '{}' isn't simulated: the engine has no PhysicsSystem", TypeName(),
                             GetSceneObject().Path()));
  }
}

void Collider::OnDisable() {
  if (world) {
    world->RemoveCollider(*this);
  } else if (pendingRegistration) {
    if (PhysicsSystem* system = PhysicsSystem::Current()) system->Dequeue(*this);
  }
}

void Collider::MarkShapeDirty() {
  // Set even without a world, so that a change made while unregistered isn't lost.
  needsShape = true;
  if (world) world->MarkColliderDirty(*this);
}

void Collider::SetIsTrigger(bool value) {
  if (isTrigger == value) return;
  isTrigger = value;
  MarkShapeDirty();
}

void Collider::SetMaterial(const PhysicMaterial& value) {
  material = value;
  MarkShapeDirty();
}

void Collider::SetCenter(const Vector3& value) {
  center = value;
  MarkShapeDirty();
}

Vector3 Collider::ShapeOffset(const Vector3& scale) const { return center * scale; }

void Collider::GetWorldBounds(Vector3& minimum, Vector3& maximum) const {
  minimum = maximum = Vector3(0.0f);
  if (!shape) return;
  btTransform pose;
  if (ownObjectInWorld) {
    pose = ownObject->getWorldTransform();
  } else if (attachedBody && attachedBody->inWorld) {
    // Bullet's body transform sits at the centre of mass, so the shape's pose is shifted by it: a
    // shape at y = 2 with the centre of mass at 0.5 lies 1.5 above it.
    pose =
        attachedBody->body->getWorldTransform() * ToBt(poseInBodyPosition - attachedBody->comLocal, poseInBodyRotation);
  } else {
    // A shape that is built but not placed keeps the zero bounds.
    return;
  }
  btVector3 low;
  btVector3 high;
  shape->getAabb(pose, low, high);
  minimum = FromBt(low);
  maximum = FromBt(high);
}

}  // namespace engine
