#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/physics/DebugLine.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Behaviour;
class Collider;
class Joint;
class RigidBody;
class Scene;

// The simulation of one scene: a Bullet dynamics world stepped once per physics step with exactly the step
// length, plus the bookkeeping that ties its bodies to scene objects and turns Bullet's contact manifolds into
// enter/stay/exit reports. PhysicsSystem owns one per scene; components find theirs through it.
//
// A step: apply pending changes, push moved objects in, one Bullet step, write poses back, collect contacts.
// The contacts are delivered afterwards (DeliverEvents), so handlers may create, move, disable or destroy
// anything.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Scene& GetScene() const { return *scene; }
  Vector3 Gravity() const;
  void SetGravity(const Vector3& gravity);

  // Applies pending component changes (new bodies and colliders, changed shapes, joints). Runs before every
  // step and every query.
  void Flush();
  void Step(float seconds);
  void DeliverEvents();
  uint64_t StepCount() const { return stepCount; }
  // The length of the last step (the kinematic velocities of parked bodies are worked out over it).
  float LastStepSeconds() const { return lastStepSeconds; }

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
               QueryTriggerInteraction triggers);
  // Every collider the ray meets, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     uint32_t layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                       QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation,
                                    uint32_t layerMask, QueryTriggerInteraction triggers);

  // Line lists for the debug view: collider outlines, contact points (with their normals) and joint frames.
  void CollectDebugLines(std::vector<DebugLine>& lines, unsigned flags = DEBUG_DRAW_ALL);

  size_t BodyCount() const;
  size_t ColliderCount() const;
  // The Bullet world, for benchmarks and tests that compare with raw Bullet.
  btDiscreteDynamicsWorld& BulletWorld();

  // Components join and leave through these.
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void MarkColliderDirty(Collider& collider);
  void MarkBodyDirty(RigidBody& body);
  void MarkJointDirty(Joint& joint);

  // Hands components whose objects now belong to another scene (kept across loads) back to the physics system,
  // which gives them to that scene's world.
  void ReleaseStrays();

  // Called by Bullet's per-step hook: counts internal steps (tests check there is exactly one per step).
  uint64_t InternalTickCount() const { return internalTicks; }

 private:
  friend class Joint;
  struct Impl;
  void ResolveCollider(Collider& collider);
  void BuildColliderObject(Collider& collider);
  void RemoveColliderObject(Collider& collider);
  void RebuildBody(RigidBody& body);
  void ReleaseBodyShape(RigidBody& body);
  void AddBodyToBullet(RigidBody& body);
  void RemoveBodyFromBullet(RigidBody& body);
  void DetachJointsOf(RigidBody& body);
  // False when the joint is done with for now (built, or waiting for a parked body to be simulated); true when
  // it waits for its bodies to be built.
  bool BuildJoint(Joint& joint);
  bool CanPark(const RigidBody& body) const;
  void SyncParked(RigidBody& body);
  void RemoveJointConstraint(Joint& joint);
  void SyncIn();
  void WriteBack();
  void CheckJoints();
  void CollectContacts();
  RigidBody* FindBodyFor(const Collider& collider) const;
  // The layer matrix's version is read once per step by the caller.
  void RefreshFilter(RigidBody& body, uint32_t matrixVersion);
  void RefreshFilter(Collider& collider, uint32_t matrixVersion);
  static const std::vector<Behaviour*>& Receivers(Collider& collider);

  Scene* scene;
  std::unique_ptr<Impl> impl;
  uint64_t stepCount = 0;
  float lastStepSeconds = 0.0f;
  uint64_t internalTicks = 0;
  // SceneObject::SceneMoves when the world last looked for components that left its scene.
  uint64_t strayCheckMoves = 0;
  bool strayChecked = false;
  bool delivering = false;
};

}  // namespace engine
