#pragma once
// What the physics world's parts share: how Bullet's objects lead back to ours, the Bullet world with its
// filters, and the world's bookkeeping (PhysicsWorld::Impl). Only the physics folder's own sources include it.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace physics_internal {

constexpr int OBJECT_BODY = BULLET_OBJECT_BODY;
constexpr int OBJECT_COLLIDER = BULLET_OBJECT_COLLIDER;
// Manifold points further apart than this are Bullet's look-ahead, not a touch.
constexpr float TOUCH_DISTANCE = 0.002f;
// Unbounded rays are clipped to the world's extent; this is the margin around it.
constexpr float RAY_BOUNDS_MARGIN = 1.0f;

inline int PackCombine(const PhysicMaterial& material) {
  return static_cast<int>(material.frictionCombine) | (static_cast<int>(material.bounceCombine) << 4);
}

// Our collider behind a Bullet object (one part of a compound body by its child index), or null.
Collider* ColliderOf(const btCollisionObject* object, int childIndex);
// The rigid body a Bullet object belongs to, or null.
RigidBody* OwnerBody(const btCollisionObject* object);
// Friction and bounce combined per collider pair, and the ground's face normals (see BulletCallbacks.cpp).
void InstallMaterialCallbacks();

// Pairs that never interact: two static colliders, a body with the triggers riding on it, and two solid
// colliders neither of which Bullet moves (kinematic or static): nothing pushes and nothing is reported.
class FilteringDispatcher : public btCollisionDispatcher {
 public:
  explicit FilteringDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    const RigidBody* bodyA = OwnerBody(a);
    const RigidBody* bodyB = OwnerBody(b);
    if (bodyA == bodyB) return false;
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject() && a->hasContactResponse() &&
        b->hasContactResponse())
      return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// Bullet re-bounds every object each step. Static colliders and kinematic bodies move only where this layer
// moves them (SyncIn, a teleport), which re-bounds them there: the pass skips them.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* object = m_collisionObjects[i];
      if (object->isStaticObject()) continue;
      if (object->isKinematicObject() && object->getInternalType() == btCollisionObject::CO_RIGID_BODY) continue;
      updateSingleAabb(object);
    }
  }
};

// The process's collision configuration, shared by every world: it holds nothing but Bullet's algorithm
// factories and memory pools, and building its pools (megabytes, zeroed) cost as much as a short flight.
btDefaultCollisionConfiguration& SharedCollisionConfiguration();

inline Quaternion RelativeRotation(const Quaternion& parent, const Quaternion& child) {
  return glm::normalize(glm::inverse(parent) * child);
}

// A contact pair as one step saw it. The colliders are nulled when one leaves the world.
struct ContactPair {
  uint64_t key;
  Collider* a;
  Collider* b;
  bool trigger;
  uint32_t pointStart;
  uint32_t pointCount;
  Vector3 impulseOnA;
  Vector3 relativeVelocityForA;
  // Nothing on either side moved this step (sleeping bodies, static colliders): no stay report.
  bool quiet;
};

// A run of points of one manifold that belong to one collider pair.
struct PairRun {
  uint64_t key;
  Collider* a;
  Collider* b;
  uint32_t rawStart;
  uint32_t rawCount;
  Vector3 impulseOnA;
};

enum class EventKind : uint8_t { Enter, Stay, Exit };

struct PendingEvent {
  EventKind kind;
  bool previous;  // the pair is in the previous step's list (exits)
  uint32_t pair;
};

struct BrokenJoint {
  Ref<Joint> joint;
  float force;
};

}  // namespace physics_internal

using namespace physics_internal;

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration& configuration = SharedCollisionConfiguration();
  FilteringDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<RigidBody*> bodies;
  std::vector<Collider*> colliders;
  std::vector<Joint*> joints;
  std::vector<Collider*> dirtyColliders;
  std::vector<RigidBody*> dirtyBodies;
  std::vector<Joint*> dirtyJoints;
  std::vector<Collider*> colliderSnapshot;
  std::vector<RigidBody*> bodySnapshot;
  std::vector<Joint*> jointSnapshot;

  // Contact bookkeeping, reused every step.
  std::vector<ContactPoint> rawPoints;
  std::vector<PairRun> runs;
  std::vector<ContactPair> current;
  std::vector<ContactPair> previous;
  std::vector<ContactPoint> points;
  std::vector<PendingEvent> events;
  std::vector<BrokenJoint> brokenJoints;
  // Write-back order: parents before children.
  std::vector<std::pair<int, RigidBody*>> writeOrder;
  std::vector<Ref<Behaviour>> receivers;
};

}  // namespace engine
