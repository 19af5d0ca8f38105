/*
 * Routes physics components through waiting queues to the world of their scene, and drives those
 * worlds through each step. Enqueue only notes a component; Flush creates worlds as needed and
 * hands the components over, and PhysicsStep flushes before it steps. A component's
 * pendingRegistration flag mirrors its place in a queue, so the two must change together. The
 * queues hold raw pointers and own nothing: a waiting component must be dequeued before it dies.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

PhysicsSystem::PhysicsSystem() = default;

PhysicsSystem::~PhysicsSystem() {
  // A flag left set would make a later Enqueue ignore a component that outlives this system.
  for (RigidBody* body : pendingBodies) body->pendingRegistration = false;
  for (Collider* collider : pendingColliders) collider->pendingRegistration = false;
  for (Joint* joint : pendingJoints) joint->pendingRegistration = false;
  // Members are destroyed in reverse order, queues before worlds; clearing here tears the worlds
  // down while the queues still exist.
  worlds.clear();
}

PhysicsSystem* PhysicsSystem::Current() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetSystem<PhysicsSystem>() : nullptr;
}

PhysicsWorld& PhysicsSystem::WorldFor(Scene& scene) {
  if (PhysicsWorld* existing = FindWorld(scene)) return *existing;
  // Each world sits behind its own pointer, so references handed out earlier stay valid when the
  // vector grows.
  worlds.push_back(std::make_unique<PhysicsWorld>(scene));
  return *worlds.back();
}

PhysicsWorld* PhysicsSystem::FindWorld(const Scene& scene) const {
  for (const auto& world : worlds)
    if (&world->GetScene() == &scene) return world.get();
  return nullptr;
}

void PhysicsSystem::Enqueue(RigidBody& body) {
  // Gives a component at most one queue entry, and none while a world holds it. ReleaseStrays
  // therefore takes it out of the old world before enqueueing it.
  if (body.pendingRegistration || body.world) return;
  body.pendingRegistration = true;
  pendingBodies.push_back(&body);
}

void PhysicsSystem::Enqueue(Collider& collider) {
  if (collider.pendingRegistration || collider.world) return;
  collider.pendingRegistration = true;
  pendingColliders.push_back(&collider);
}

void PhysicsSystem::Enqueue(Joint& joint) {
  if (joint.pendingRegistration || joint.world) return;
  joint.pendingRegistration = true;
  pendingJoints.push_back(&joint);
}

void PhysicsSystem::Dequeue(RigidBody& body) {
  body.pendingRegistration = false;
  std::erase(pendingBodies, &body);
}

void PhysicsSystem::Dequeue(Collider& collider) {
  collider.pendingRegistration = false;
  std::erase(pendingColliders, &collider);
}

void PhysicsSystem::Dequeue(Joint& joint) {
  joint.pendingRegistration = false;
  std::erase(pendingJoints, &joint);
}

void PhysicsSystem::Flush() {
  // Bodies first, so that colliders find the bodies they belong to, and joints find both.
  if (!pendingBodies.empty()) {
    std::vector<RigidBody*> bodies;
    // A body enqueued during AddBody lands in the emptied queue and waits for the next Flush,
    // leaving this loop's list unchanged.
    bodies.swap(pendingBodies);
    for (RigidBody* body : bodies) {
      body->pendingRegistration = false;
      // The scene is read now, not at Enqueue, so an object moved in between goes to its current
      // scene's world.
      WorldFor(body->GetSceneObject().GetScene()).AddBody(*body);
    }
  }
  if (!pendingColliders.empty()) {
    std::vector<Collider*> colliders;
    colliders.swap(pendingColliders);
    for (Collider* collider : colliders) {
      collider->pendingRegistration = false;
      WorldFor(collider->GetSceneObject().GetScene()).AddCollider(*collider);
    }
  }
  if (!pendingJoints.empty()) {
    std::vector<Joint*> joints;
    joints.swap(pendingJoints);
    for (Joint* joint : joints) {
      joint->pendingRegistration = false;
      WorldFor(joint->GetSceneObject().GetScene()).AddJoint(*joint);
    }
  }
  for (size_t i = 0; i < worlds.size(); ++i) worlds[i]->Flush();
}

void PhysicsSystem::PhysicsStep(float stepSeconds) {
  Flush();
  const size_t count = worlds.size();
  // All worlds finish stepping before the first handler runs, so no handler sees one world ahead
  // of another.
  for (size_t i = 0; i < count; ++i) worlds[i]->Step(stepSeconds);
  // Handlers may add worlds (and so move the vector): index, and only the worlds that stepped.
  for (size_t i = 0; i < count && i < worlds.size(); ++i) worlds[i]->DeliverEvents();
}

void PhysicsSystem::SceneUnloading(Scene& scene) {
  for (auto it = worlds.begin(); it != worlds.end(); ++it) {
    if (&(*it)->GetScene() == &scene) {
      // Objects kept across the load go on in their new scene's world.
      (*it)->ReleaseStrays();
      worlds.erase(it);
      break;
    }
  }
  // Components of the unloading scene that never reached a world are torn down with it.
  std::erase_if(pendingBodies, [&](RigidBody* body) {
    // Components just enqueued by ReleaseStrays belong to another scene, so they stay in the
    // queue.
    const bool dying = &body->GetSceneObject().GetScene() == &scene;
    if (dying) body->pendingRegistration = false;
    return dying;
  });
  std::erase_if(pendingColliders, [&](Collider* collider) {
    const bool dying = &collider->GetSceneObject().GetScene() == &scene;
    if (dying) collider->pendingRegistration = false;
    return dying;
  });
  std::erase_if(pendingJoints, [&](Joint* joint) {
    const bool dying = &joint->GetSceneObject().GetScene() == &scene;
    if (dying) joint->pendingRegistration = false;
    return dying;
  });
}

}  // namespace engine
