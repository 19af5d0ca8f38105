#include "engine/physics/PhysicsWorld.h"

// The world itself: its Bullet objects, gravity, the flush of pending changes and the step.
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {
namespace {

void CountTick(btDynamicsWorld* world, btScalar) {
  auto* counter = static_cast<uint64_t*>(world->getWorldUserInfo());
  ++*counter;
}

}  // namespace

btDefaultCollisionConfiguration& physics_internal::SharedCollisionConfiguration() {
  // Never destroyed: a world torn down during static destruction still returns its pool memory to it.
  static auto* configuration = new btDefaultCollisionConfiguration();
  return *configuration;
}

PhysicsWorld::PhysicsWorld(Scene& owner) : scene(&owner), impl(std::make_unique<Impl>()) {
  InstallMaterialCallbacks();
  impl->world.setGravity(ToBt(Physics::GRAVITY));
  impl->world.setInternalTickCallback(&CountTick, &internalTicks, false);
  impl->world.getSolverInfo().m_numIterations = 10;
  impl->bodies.reserve(64);
  impl->colliders.reserve(128);
}

PhysicsWorld::~PhysicsWorld() {
  // The components outlive the world when their scene unloads: leave them inert, without Bullet objects.
  for (Joint* joint : impl->joints) {
    RemoveJointConstraint(*joint);
    joint->world = nullptr;
    joint->needsBuild = true;
  }
  for (RigidBody* body : impl->bodies) {
    RemoveBodyFromBullet(*body);
    body->world = nullptr;
    body->colliders.clear();
    body->triggers.clear();
    body->joints.clear();
    body->needsRebuild = true;
  }
  for (Collider* collider : impl->colliders) {
    RemoveColliderObject(*collider);
    collider->ownObject.reset();
    collider->world = nullptr;
    collider->attachedBody = nullptr;
    collider->needsResolve = true;
  }
  // Bodies keep their btRigidBody: it must not point at shapes that die with the colliders.
  for (RigidBody* body : impl->bodies) {
    body->body->setCollisionShape(RigidBody::PlaceholderShape());
    body->compound.reset();
  }
  for (Collider* collider : impl->colliders) collider->shape.reset();
}

Vector3 PhysicsWorld::Gravity() const { return FromBt(impl->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& gravity) { impl->world.setGravity(ToBt(gravity)); }

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() { return impl->world; }

size_t PhysicsWorld::BodyCount() const { return impl->bodies.size(); }

size_t PhysicsWorld::ColliderCount() const { return impl->colliders.size(); }

// Pending changes.

void PhysicsWorld::Flush() {
  // Each list is worked on from a snapshot (resolving marks more: a collider's body, a body's joints); the
  // snapshots are members so that a joint waiting step after step allocates nothing. A joint can send a parked
  // body back for a rebuild: the passes repeat until the bodies settle (a few rounds at most).
  for (int round = 0; round < 4; ++round) {
    if (!impl->dirtyColliders.empty()) {
      std::swap(impl->colliderSnapshot, impl->dirtyColliders);
      for (Collider* collider : impl->colliderSnapshot)
        if (collider->world == this && collider->needsResolve) ResolveCollider(*collider);
      impl->colliderSnapshot.clear();
    }
    if (!impl->dirtyBodies.empty()) {
      std::swap(impl->bodySnapshot, impl->dirtyBodies);
      for (RigidBody* body : impl->bodySnapshot)
        if (body->world == this && body->needsRebuild) RebuildBody(*body);
      impl->bodySnapshot.clear();
    }
    if (!impl->dirtyJoints.empty()) {
      std::swap(impl->jointSnapshot, impl->dirtyJoints);
      for (Joint* joint : impl->jointSnapshot) {
        if (joint->world != this || !joint->needsBuild) continue;
        // A joint whose bodies are not built yet waits for them.
        if (BuildJoint(*joint) && joint->world == this) MarkJointDirty(*joint);
      }
      impl->jointSnapshot.clear();
    }
    if (impl->dirtyColliders.empty() && impl->dirtyBodies.empty()) break;
  }
}

void PhysicsWorld::ReleaseStrays() {
  PhysicsSystem* system = PhysicsSystem::Current();
  if (!system) return;
  auto stray = [&](const Component& component) { return &component.GetSceneObject().GetScene() != scene; };
  for (size_t i = impl->joints.size(); i-- > 0;) {
    Joint* joint = impl->joints[i];
    if (!stray(*joint)) continue;
    RemoveJoint(*joint);
    system->Enqueue(*joint);
  }
  for (size_t i = impl->bodies.size(); i-- > 0;) {
    RigidBody* body = impl->bodies[i];
    if (!stray(*body)) continue;
    RemoveBody(*body);
    system->Enqueue(*body);
  }
  for (size_t i = impl->colliders.size(); i-- > 0;) {
    Collider* collider = impl->colliders[i];
    if (!stray(*collider)) continue;
    RemoveCollider(*collider);
    system->Enqueue(*collider);
  }
}

void PhysicsWorld::Step(float seconds) {
  Flush();
  SyncIn();
  const uint64_t ticksBefore = internalTicks;
  // No substeps: exactly one internal step of exactly `seconds`.
  impl->world.stepSimulation(seconds, 0, seconds);
  if (internalTicks != ticksBefore + 1)
    Log::Error(fmt::format("Physics step ran {} internal steps instead of one", internalTicks - ticksBefore));

  ++stepCount;
  lastStepSeconds = seconds;
  WriteBack();
  CheckJoints();
  CollectContacts();
}

}  // namespace engine
