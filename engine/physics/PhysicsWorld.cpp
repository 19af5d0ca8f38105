#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {
constexpr int OBJECT_BODY = BULLET_OBJECT_BODY;
constexpr int OBJECT_COLLIDER = BULLET_OBJECT_COLLIDER;
// Manifold points further apart than this are Bullet's look-ahead, not a touch.
constexpr float TOUCH_DISTANCE = 0.002f;
// Unbounded rays are clipped to the world's extent; this is the margin around it.
constexpr float RAY_BOUNDS_MARGIN = 1.0f;

int PackCombine(const PhysicMaterial& material) {
  return static_cast<int>(material.frictionCombine) | (static_cast<int>(material.bounceCombine) << 4);
}
PhysicMaterialCombine FrictionMode(const btCollisionObject* object) {
  return static_cast<PhysicMaterialCombine>(object->getUserIndex3() & 0xf);
}
PhysicMaterialCombine BounceMode(const btCollisionObject* object) {
  return static_cast<PhysicMaterialCombine>((object->getUserIndex3() >> 4) & 0xf);
}

Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
  if (object->getUserIndex() == OBJECT_COLLIDER) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != OBJECT_BODY) return nullptr;
  const auto* body = static_cast<const RigidBody*>(object->getUserPointer());
  const std::vector<Collider*>& parts = body->AttachedColliders();
  if (parts.size() == 1) return parts.front();
  if (childIndex >= 0 && static_cast<size_t>(childIndex) < parts.size()) return parts[static_cast<size_t>(childIndex)];
  return nullptr;
}

RigidBody* OwnerBody(const btCollisionObject* object) {
  if (object->getUserIndex() == OBJECT_BODY) return static_cast<RigidBody*>(object->getUserPointer());
  if (object->getUserIndex() == OBJECT_COLLIDER)
    return static_cast<Collider*>(object->getUserPointer())->AttachedRigidBody();
  return nullptr;
}

btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicMaterial::Combine(a->getFriction(), FrictionMode(a), b->getFriction(), FrictionMode(b));
}
btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return PhysicMaterial::Combine(a->getRestitution(), BounceMode(a), b->getRestitution(), BounceMode(b));
}

// A point on a height field pushes along the normal of the triangle it touches. Bullet may take the normal of
// the edge or corner between two triangles instead, which kicks anything sliding over the ground up at every
// edge it crosses; the ground is smooth enough that the face is always the better answer (and far cheaper
// than Bullet's own edge tables, which cost more to build than the whole ride).
void UseFaceNormal(btManifoldPoint& point, const btCollisionObjectWrapper* wrap) {
  if (wrap->getCollisionObject()->getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE) return;
  const btCollisionShape* shape = wrap->getCollisionShape();
  if (shape->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return;
  const btVector3* v = static_cast<const btTriangleShape*>(shape)->m_vertices1;
  btVector3 face = (v[1] - v[0]).cross(v[2] - v[0]);
  if (face.length2() < SIMD_EPSILON) return;
  face = wrap->getWorldTransform().getBasis() * face.normalized();
  // Keep the side Bullet chose: which way a face turns depends on how the grid was cut into triangles.
  point.m_normalWorldOnB = face.dot(point.m_normalWorldOnB) < 0.0f ? -face : face;
}

// Compound bodies whose parts differ in material: the point takes the materials of the two parts it joins.
bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                  const btCollisionObjectWrapper* wrap1, int, int index1) {
  UseFaceNormal(point, wrap0);
  UseFaceNormal(point, wrap1);
  const Collider* c0 = ColliderOf(wrap0->getCollisionObject(), index0);
  const Collider* c1 = ColliderOf(wrap1->getCollisionObject(), index1);
  if (!c0 || !c1) return true;
  point.m_combinedFriction = PhysicMaterial::Combine(c0->material.friction, c0->material.frictionCombine,
                                                     c1->material.friction, c1->material.frictionCombine);
  point.m_combinedRestitution = PhysicMaterial::Combine(c0->material.bounciness, c0->material.bounceCombine,
                                                        c1->material.bounciness, c1->material.bounceCombine);
  return true;
}

void InstallMaterialCallbacks() {
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
  gContactAddedCallback = &ContactAdded;
}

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

bool PassesFilter(const Collider* collider, uint32_t layerMask, QueryTriggerInteraction triggers) {
  if (!collider) return false;
  if (triggers == QueryTriggerInteraction::Ignore && collider->IsTrigger()) return false;
  return (layerMask & PhysicsLayers::MaskOf(collider->GetSceneObject().Layer())) != 0;
}

int ChildIndexOf(const btCollisionWorld::LocalRayResult& result) {
  return result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
}

struct ClosestFilteredRay : btCollisionWorld::RayResultCallback {
  uint32_t layerMask;
  QueryTriggerInteraction triggers;
  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};

  ClosestFilteredRay(uint32_t mask, QueryTriggerInteraction triggerMode) : layerMask(mask), triggers(triggerMode) {}
  // Layers are checked per collider in addSingleResult; the broadphase groups describe the collision matrix.
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    Collider* hit = ColliderOf(result.m_collisionObject, ChildIndexOf(result));
    if (!PassesFilter(hit, layerMask, triggers) || result.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    collider = hit;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
  }
};

struct AllFilteredRay : btCollisionWorld::RayResultCallback {
  struct Hit {
    float fraction;
    Collider* collider;
    btVector3 normal;
  };
  uint32_t layerMask;
  QueryTriggerInteraction triggers;
  std::vector<Hit> hits;

  AllFilteredRay(uint32_t mask, QueryTriggerInteraction triggerMode) : layerMask(mask), triggers(triggerMode) {}
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    Collider* hit = ColliderOf(result.m_collisionObject, ChildIndexOf(result));
    if (!PassesFilter(hit, layerMask, triggers)) return m_closestHitFraction;
    m_collisionObject = result.m_collisionObject;
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // One hit per collider: a mesh reports every triangle it crosses.
    for (Hit& existing : hits) {
      if (existing.collider == hit) {
        if (result.m_hitFraction < existing.fraction) existing = {result.m_hitFraction, hit, normal};
        return m_closestHitFraction;
      }
    }
    hits.push_back({result.m_hitFraction, hit, normal});
    return m_closestHitFraction;
  }
};

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe;
  uint32_t layerMask;
  QueryTriggerInteraction triggers;
  std::vector<Collider*> found;

  OverlapCollector(const btCollisionObject* probeObject, uint32_t mask, QueryTriggerInteraction triggerMode)
      : probe(probeObject), layerMask(mask), triggers(triggerMode) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject) != probe;
  }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    const bool firstIsProbe = wrap0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = firstIsProbe ? wrap1 : wrap0;
    Collider* hit = ColliderOf(other->getCollisionObject(), firstIsProbe ? index1 : index0);
    if (PassesFilter(hit, layerMask, triggers) && std::find(found.begin(), found.end(), hit) == found.end())
      found.push_back(hit);
    return 0;
  }
};

class LineCollector : public btIDebugDraw {
 public:
  explicit LineCollector(std::vector<DebugLine>& target) : lines(target) {}
  void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
    lines.push_back({FromBt(from), FromBt(to), Color(color.x(), color.y(), color.z(), 1.0f)});
  }
  void drawContactPoint(const btVector3& point, const btVector3& normal, btScalar, int,
                        const btVector3& color) override {
    lines.push_back({FromBt(point), FromBt(point + normal * 0.2f), Color(color.x(), color.y(), color.z(), 1.0f)});
  }
  void reportErrorWarning(const char* text) override { Log::Warning(fmt::format("Physics: {}", text)); }
  void draw3dText(const btVector3&, const char*) override {}
  void setDebugMode(int mode) override { debugMode = mode; }
  int getDebugMode() const override { return debugMode; }

 private:
  std::vector<DebugLine>& lines;
  int debugMode = 0;
};

void CountTick(btDynamicsWorld* world, btScalar) {
  auto* counter = static_cast<uint64_t*>(world->getWorldUserInfo());
  ++*counter;
}

Quaternion RelativeRotation(const Quaternion& parent, const Quaternion& child) {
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
}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration;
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

// Registration.

void PhysicsWorld::AddBody(RigidBody& body) {
  if (body.world == this) return;
  body.world = this;
  body.needsRebuild = true;
  body.inWorld = false;
  impl->bodies.push_back(&body);
  MarkBodyDirty(body);
  // Colliders below now belong to this body rather than to a body above or to the world.
  for (Collider* collider : body.GetSceneObject().GetComponentsInChildren<Collider>(true))
    if (collider->world == this) MarkColliderDirty(*collider);
  for (Joint* joint : impl->joints)
    if (joint->connectedBody.Get() == &body || joint->OwnBody() == &body) MarkJointDirty(*joint);
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
  if (body.world != this) return;
  DetachJointsOf(body);
  RemoveBodyFromBullet(body);
  std::vector<Collider*> orphans = body.colliders;
  orphans.insert(orphans.end(), body.triggers.begin(), body.triggers.end());
  for (Collider* collider : orphans) {
    RemoveColliderObject(*collider);
    collider->attachedBody = nullptr;
    collider->childIndex = -1;
    MarkColliderDirty(*collider);
  }
  body.colliders.clear();
  body.triggers.clear();
  body.body->setCollisionShape(RigidBody::PlaceholderShape());
  body.compound.reset();
  std::erase(impl->bodies, &body);
  std::erase(impl->dirtyBodies, &body);
  body.world = nullptr;
  body.needsRebuild = true;
}

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider.world == this) return;
  collider.world = this;
  impl->colliders.push_back(&collider);
  MarkColliderDirty(collider);
}

void PhysicsWorld::ReleaseBodyShape(RigidBody& body) {
  DetachJointsOf(body);
  RemoveBodyFromBullet(body);
  body.body->setCollisionShape(RigidBody::PlaceholderShape());
  body.compound.reset();
  MarkBodyDirty(body);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  if (collider.world != this) return;
  if (RigidBody* body = collider.attachedBody) {
    // The body's shape refers to this collider's: take the body out until it is rebuilt without it.
    if (!collider.isTrigger &&
        std::find(body->colliders.begin(), body->colliders.end(), &collider) != body->colliders.end())
      ReleaseBodyShape(*body);
    std::erase(body->colliders, &collider);
    std::erase(body->triggers, &collider);
    MarkBodyDirty(*body);
  }
  RemoveColliderObject(collider);
  collider.ownObject.reset();
  collider.attachedBody = nullptr;
  collider.childIndex = -1;
  std::erase(impl->colliders, &collider);
  std::erase(impl->dirtyColliders, &collider);
  // Reports already collected must not reach a collider that left.
  for (auto* list : {&impl->current, &impl->previous}) {
    for (ContactPair& pair : *list) {
      if (pair.a == &collider) pair.a = nullptr;
      if (pair.b == &collider) pair.b = nullptr;
    }
  }
  collider.world = nullptr;
  collider.needsResolve = true;
  collider.needsShape = true;
  collider.shape.reset();
}

void PhysicsWorld::AddJoint(Joint& joint) {
  if (joint.world == this) return;
  joint.world = this;
  impl->joints.push_back(&joint);
  MarkJointDirty(joint);
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
  if (joint.world != this) return;
  RemoveJointConstraint(joint);
  std::erase(impl->joints, &joint);
  std::erase(impl->dirtyJoints, &joint);
  joint.world = nullptr;
}

void PhysicsWorld::MarkColliderDirty(Collider& collider) {
  collider.needsResolve = true;
  if (std::find(impl->dirtyColliders.begin(), impl->dirtyColliders.end(), &collider) == impl->dirtyColliders.end())
    impl->dirtyColliders.push_back(&collider);
}

void PhysicsWorld::MarkBodyDirty(RigidBody& body) {
  body.needsRebuild = true;
  if (std::find(impl->dirtyBodies.begin(), impl->dirtyBodies.end(), &body) == impl->dirtyBodies.end())
    impl->dirtyBodies.push_back(&body);
}

void PhysicsWorld::MarkJointDirty(Joint& joint) {
  joint.needsBuild = true;
  if (std::find(impl->dirtyJoints.begin(), impl->dirtyJoints.end(), &joint) == impl->dirtyJoints.end())
    impl->dirtyJoints.push_back(&joint);
}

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

RigidBody* PhysicsWorld::FindBodyFor(const Collider& collider) const {
  for (SceneObject* object = &collider.GetSceneObject(); object; object = object->Parent())
    for (const auto& component : object->Components())
      if (auto* body = dynamic_cast<RigidBody*>(component.get()); body && body->world == this) return body;
  return nullptr;
}

void PhysicsWorld::ResolveCollider(Collider& collider) {
  if (RigidBody* old = collider.attachedBody) {
    if (std::find(old->colliders.begin(), old->colliders.end(), &collider) != old->colliders.end())
      ReleaseBodyShape(*old);
    std::erase(old->colliders, &collider);
    std::erase(old->triggers, &collider);
    MarkBodyDirty(*old);
  }
  RemoveColliderObject(collider);
  collider.attachedBody = nullptr;
  collider.childIndex = -1;
  collider.needsResolve = false;

  SceneObject& object = collider.GetSceneObject();
  const Transform& transform = object.GetTransform();
  const Vector3 scale = transform.LossyScale();
  collider.shape = collider.CreateShape(scale);
  collider.builtScale = scale;
  collider.needsShape = false;
  if (!collider.shape) return;

  RigidBody* body = FindBodyFor(collider);
  if (body && !collider.IsConvex() && !body->isKinematic) {
    if (!collider.convexErrorLogged) {
      Log::Error(
          fmt::format("{} on '{}' can't move with the non-kinematic rigid body of '{}': only convex "
                      "colliders can; it stays out of the simulation",
                      collider.TypeName(), object.Path(), body->GetSceneObject().Path()));
      collider.convexErrorLogged = true;
    }
    collider.shape.reset();
    return;
  }

  const Vector3 offset = collider.ShapeOffset(scale);
  if (body) {
    const Transform& bodyTransform = body->GetTransform();
    const Quaternion bodyRotation = bodyTransform.Rotation();
    const Quaternion relative = RelativeRotation(bodyRotation, transform.Rotation());
    collider.poseInBodyRotation = relative;
    collider.poseInBodyPosition =
        glm::inverse(bodyRotation) * (transform.Position() - bodyTransform.Position()) + relative * offset;
    collider.attachedBody = body;
    if (collider.isTrigger) {
      body->triggers.push_back(&collider);
      BuildColliderObject(collider);
      // A parked body has no Bullet body to carry it: it joins the world.
      if (body->parked) MarkBodyDirty(*body);
    } else {
      body->colliders.push_back(&collider);
      MarkBodyDirty(*body);
    }
  } else {
    collider.poseInBodyRotation = transform.Rotation();
    collider.poseInBodyPosition = transform.Position() + transform.Rotation() * offset;
    BuildColliderObject(collider);
    // Its pose is in; a body's own flag is left for the body's sync.
    object.GetTransform().SetHasChanged(false);
  }
}

void PhysicsWorld::BuildColliderObject(Collider& collider) {
  if (!collider.ownObject) collider.ownObject = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *collider.ownObject;
  object.setCollisionShape(collider.shape.get());
  object.setUserPointer(&collider);
  object.setUserIndex(OBJECT_COLLIDER);
  object.setFriction(collider.material.friction);
  object.setRestitution(collider.material.bounciness);
  object.setUserIndex3(PackCombine(collider.material));
  int flags =
      object.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (RigidBody* body = collider.attachedBody) {
    // A trigger riding on a body: moved with it every step, awake even while the body sleeps.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    object.setCollisionFlags(flags);
    object.forceActivationState(DISABLE_DEACTIVATION);
    const btTransform local = ToBt(collider.poseInBodyPosition - body->comLocal, collider.poseInBodyRotation);
    object.setWorldTransform(body->body->getWorldTransform() * local);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (!collider.IsConvex()) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    object.setCollisionFlags(flags);
    object.setWorldTransform(ToBt(collider.poseInBodyPosition, collider.poseInBodyRotation));
  }
  object.setInterpolationWorldTransform(object.getWorldTransform());
  const int layer = collider.GetSceneObject().Layer();
  collider.cachedLayer = layer;
  collider.cachedMatrixVersion = PhysicsLayers::MatrixVersion();
  impl->world.addCollisionObject(&object, static_cast<int>(PhysicsLayers::MaskOf(layer)),
                                 static_cast<int>(PhysicsLayers::CollisionMask(layer)));
  collider.ownObjectInWorld = true;
}

void PhysicsWorld::RemoveColliderObject(Collider& collider) {
  if (collider.ownObject && collider.ownObjectInWorld) impl->world.removeCollisionObject(collider.ownObject.get());
  collider.ownObjectInWorld = false;
}

void PhysicsWorld::AddBodyToBullet(RigidBody& body) {
  if (body.inWorld) return;
  const int layer = body.GetSceneObject().Layer();
  body.cachedLayer = layer;
  body.cachedMatrixVersion = PhysicsLayers::MatrixVersion();
  // A body without colliders still carries joints but touches nothing.
  const bool touches = !body.colliders.empty();
  impl->world.addRigidBody(body.body.get(), touches ? static_cast<int>(PhysicsLayers::MaskOf(layer)) : 0,
                           touches ? static_cast<int>(PhysicsLayers::CollisionMask(layer)) : 0);
  body.inWorld = true;
}

void PhysicsWorld::RemoveBodyFromBullet(RigidBody& body) {
  // Leaving with the velocity it has now.
  body.SettleParkedVelocity();
  body.parked = false;
  if (!body.inWorld) return;
  impl->world.removeRigidBody(body.body.get());
  body.inWorld = false;
}

void PhysicsWorld::RebuildBody(RigidBody& body) {
  DetachJointsOf(body);
  RemoveBodyFromBullet(body);
  body.needsRebuild = false;

  const Vector3 scale = body.GetTransform().LossyScale();
  // Mass distribution at unit density, then scaled to the body's mass.
  float totalVolume = 0.0f;
  Vector3 weighted(0.0f);
  struct Part {
    float volume;
    Vector3 centroid;
    btVector3 inertia;
  };
  std::vector<Part> parts;
  parts.reserve(body.colliders.size());
  for (size_t i = 0; i < body.colliders.size(); ++i) {
    Collider& collider = *body.colliders[i];
    collider.childIndex = static_cast<int>(i);
    const float volume = std::max(collider.Volume(collider.builtScale), 1e-9f);
    btVector3 low;
    btVector3 high;
    collider.shape->getAabb(btTransform::getIdentity(), low, high);
    const Vector3 centroid = collider.poseInBodyPosition + collider.poseInBodyRotation * FromBt((low + high) * 0.5f);
    btVector3 inertia;
    collider.shape->calculateLocalInertia(volume, inertia);
    parts.push_back({volume, centroid, inertia});
    totalVolume += volume;
    weighted += centroid * volume;
  }
  if (body.automaticCenterOfMass) {
    body.comLocal = totalVolume > 0.0f ? weighted / totalVolume : Vector3(0.0f);
  } else {
    body.comLocal = body.centerOfMass * scale;
  }
  const float mass = std::max(body.mass, 1e-7f);
  if (totalVolume > 0.0f) {
    glm::mat3 tensor(0.0f);
    for (size_t i = 0; i < parts.size(); ++i) {
      const glm::mat3 rotation = glm::mat3_cast(body.colliders[i]->poseInBodyRotation);
      const glm::mat3 local(glm::vec3(parts[i].inertia.x(), 0, 0), glm::vec3(0, parts[i].inertia.y(), 0),
                            glm::vec3(0, 0, parts[i].inertia.z()));
      const Vector3 d = parts[i].centroid - body.comLocal;
      const glm::mat3 shift = parts[i].volume * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
      tensor += rotation * local * glm::transpose(rotation) + shift;
    }
    const float density = mass / totalVolume;
    body.inertiaLocal = Vector3(tensor[0][0], tensor[1][1], tensor[2][2]) * density;
  } else {
    // No colliders: a small solid ball's worth, so that torques still turn it.
    body.inertiaLocal = Vector3(0.1f * mass);
  }

  // One centred part needs no compound.
  btRigidBody& rb = *body.body;
  const bool single = body.colliders.size() == 1 &&
                      glm::length(body.colliders[0]->poseInBodyPosition - body.comLocal) < 1e-6f &&
                      std::abs(body.colliders[0]->poseInBodyRotation.w) > 1.0f - 1e-7f;
  body.compound.reset();
  if (body.colliders.empty()) {
    rb.setCollisionShape(RigidBody::PlaceholderShape());
  } else if (single) {
    rb.setCollisionShape(body.colliders[0]->shape.get());
  } else {
    body.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.colliders.size()));
    for (Collider* collider : body.colliders)
      body.compound->addChildShape(ToBt(collider->poseInBodyPosition - body.comLocal, collider->poseInBodyRotation),
                                   collider->shape.get());
    rb.setCollisionShape(body.compound.get());
  }

  // Materials: the first part's, with per-part values when they differ.
  int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (!body.colliders.empty()) {
    const PhysicMaterial& first = body.colliders[0]->material;
    rb.setFriction(first.friction);
    rb.setRestitution(first.bounciness);
    rb.setUserIndex3(PackCombine(first));
    for (const Collider* collider : body.colliders)
      if (!(collider->material == first)) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  }
  if (body.isKinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setMassProps(0.0f, btVector3(0, 0, 0));
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setMassProps(mass, ToBt(body.inertiaLocal));
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0.0f);
  }
  body.ApplyConstraintFactors();
  body.ApplyDamping();
  body.ApplySleepThresholds();
  body.ApplyContinuousCollision();
  body.PlaceAtObject();
  if (CanPark(body)) {
    body.parked = true;
    // The placement may have moved it: the coming step sees that move, as Bullet's would.
    body.parkedMoveStep = stepCount;
    body.parkedSettledStep = stepCount;
  } else {
    AddBodyToBullet(body);
  }
  // addRigidBody gives bodies the world's gravity: the switch comes after.
  body.ApplyGravitySetting();
  body.awakeLastStep = true;
  for (Collider* trigger : body.triggers) {
    RemoveColliderObject(*trigger);
    BuildColliderObject(*trigger);
  }
  for (Joint* joint : impl->joints) {
    RigidBody* own = joint->OwnBody();
    RigidBody* other = joint->connectedBody.Get();
    if (own != &body && other != &body) continue;
    MarkJointDirty(*joint);
    // A kinematic partner that was in Bullet only for this body's sake may leave it now.
    RigidBody* partner = own == &body ? other : own;
    if (body.isKinematic && partner && partner->world == this && partner->inWorld && CanPark(*partner))
      MarkBodyDirty(*partner);
  }
}

// A kinematic body with nothing to collide with moves nothing in Bullet, unless a joint ties it to a body
// that Bullet moves.
bool PhysicsWorld::CanPark(const RigidBody& body) const {
  if (!body.isKinematic || !body.colliders.empty() || !body.triggers.empty()) return false;
  for (const Joint* joint : impl->joints) {
    if (joint->broken) continue;
    const RigidBody* own = joint->OwnBody();
    const RigidBody* other = joint->connectedBody.Get();
    if (own != &body && other != &body) continue;
    const RigidBody* partner = own == &body ? other : own;
    if (partner && partner != &body && !partner->isKinematic) return false;
  }
  return true;
}

// Joints.

void PhysicsWorld::DetachJointsOf(RigidBody& body) {
  for (Joint* joint : impl->joints) {
    if (joint->bodyA == &body || joint->bodyB == &body) {
      RemoveJointConstraint(*joint);
      MarkJointDirty(*joint);
    }
  }
}

void PhysicsWorld::RemoveJointConstraint(Joint& joint) {
  if (joint.constraint && joint.inWorld) impl->world.removeConstraint(joint.constraint.get());
  joint.inWorld = false;
  joint.constraint.reset();
  joint.ForgetBodies();
}

namespace {
Quaternion BasisFrom(const Vector3& primary, const Vector3& secondary) {
  Vector3 x = glm::length(primary) > 1e-6f ? glm::normalize(primary) : Vector3(1.0f, 0.0f, 0.0f);
  Vector3 y = secondary - x * glm::dot(secondary, x);
  if (glm::length(y) < 1e-6f) {
    const Vector3 helper = std::abs(x.y) < 0.9f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(0.0f, 0.0f, 1.0f);
    y = helper - x * glm::dot(helper, x);
  }
  y = glm::normalize(y);
  const Vector3 z = glm::cross(x, y);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}
}  // namespace

bool PhysicsWorld::BuildJoint(Joint& joint) {
  if (joint.broken) {
    joint.needsBuild = false;
    return false;
  }
  if (joint.connectedBody.WasDestroyed()) {
    // Its other body is gone: it holds on to the world where it is now.
    joint.connectedBody.Reset();
    joint.needsAnchoring = true;
  }
  RigidBody* a = joint.OwnBody();
  RigidBody* b = joint.connectedBody.Get();
  if (!a && !joint.missingBodyLogged) {
    Log::Error(
        fmt::format("{} on '{}' needs a rigid body on its object", joint.TypeName(), joint.GetSceneObject().Path()));
    joint.missingBodyLogged = true;
  }
  if (!a || a->world != this || !a->Simulated() || a->needsRebuild) return true;
  if (b && (b->world != this || !b->Simulated() || b->needsRebuild)) return true;
  if (a == b) {
    Log::Error(
        fmt::format("{} on '{}' can't connect its body to itself", joint.TypeName(), joint.GetSceneObject().Path()));
    joint.needsBuild = false;
    return false;
  }
  const Transform& ta = a->GetTransform();
  const Vector3 scaleA = ta.LossyScale();
  const Vector3 anchorLocal = joint.anchor * scaleA;
  const Quaternion basisLocal = BasisFrom(joint.axis, joint.secondaryAxis);
  if (joint.needsAnchoring || !joint.autoConfigureConnectedAnchor) {
    const Vector3 worldPosition = ta.Position() + ta.Rotation() * anchorLocal;
    const Quaternion worldRotation = glm::normalize(ta.Rotation() * basisLocal);
    if (b) {
      const Transform& tb = b->GetTransform();
      const Quaternion inverseB = glm::inverse(tb.Rotation());
      joint.connectedFrameRotation = glm::normalize(inverseB * worldRotation);
      if (joint.autoConfigureConnectedAnchor) {
        joint.connectedFramePosition = inverseB * (worldPosition - tb.Position());
        const Vector3 scaleB = tb.LossyScale();
        joint.connectedAnchor = Vector3(scaleB.x != 0.0f ? joint.connectedFramePosition.x / scaleB.x : 0.0f,
                                        scaleB.y != 0.0f ? joint.connectedFramePosition.y / scaleB.y : 0.0f,
                                        scaleB.z != 0.0f ? joint.connectedFramePosition.z / scaleB.z : 0.0f);
      } else {
        joint.connectedFramePosition = joint.connectedAnchor * tb.LossyScale();
      }
    } else {
      joint.connectedFrameRotation = worldRotation;
      joint.connectedFramePosition = joint.autoConfigureConnectedAnchor ? worldPosition : joint.connectedAnchor;
      if (joint.autoConfigureConnectedAnchor) joint.connectedAnchor = worldPosition;
    }
    joint.needsAnchoring = false;
  }
  // Anchored as of now, but built only once a side is simulated in Bullet: until then the bodies cannot move
  // each other. A parked side that a dynamic body now hangs on joins the world here, so that the joint takes
  // its place among the others at once.
  for (RigidBody* side : {a, b})
    if (side && side->parked && !CanPark(*side)) RebuildBody(*side);
  if (a->parked || (b && b->parked)) return false;
  const btTransform frameA = ToBt(anchorLocal - a->comLocal, basisLocal);
  const btTransform frameB = b ? ToBt(joint.connectedFramePosition - b->comLocal, joint.connectedFrameRotation)
                               : ToBt(joint.connectedFramePosition, joint.connectedFrameRotation);
  joint.constraint = joint.CreateConstraint(*a->body, b ? b->body.get() : nullptr, frameA, frameB);
  joint.needsBuild = false;
  if (!joint.constraint) return false;
  joint.bodyA = a;
  joint.bodyB = b;
  a->joints.push_back(&joint);
  if (b) b->joints.push_back(&joint);
  joint.ApplySettings();
  joint.ApplyBreakThreshold();
  impl->world.addConstraint(joint.constraint.get(), !joint.enableCollision);
  joint.inWorld = true;
  a->body->activate(true);
  if (b) b->body->activate(true);
  return false;
}

void PhysicsWorld::CheckJoints() {
  for (Joint* joint : impl->joints) {
    if (!joint->inWorld || joint->broken || joint->constraint->isEnabled()) continue;
    joint->broken = true;
    const float force = std::min(joint->breakForce, joint->breakTorque);
    RemoveJointConstraint(*joint);
    impl->brokenJoints.push_back({Ref<Joint>(joint), force});
  }
}

// The step.

void PhysicsWorld::RefreshFilter(RigidBody& body) {
  if (!body.inWorld) return;
  const int layer = body.GetSceneObject().Layer();
  if (layer == body.cachedLayer && body.cachedMatrixVersion == PhysicsLayers::MatrixVersion()) return;
  RemoveBodyFromBullet(body);
  AddBodyToBullet(body);
  body.ApplyGravitySetting();
}

void PhysicsWorld::RefreshFilter(Collider& collider) {
  if (!collider.ownObjectInWorld) return;
  const int layer = collider.GetSceneObject().Layer();
  if (layer == collider.cachedLayer && collider.cachedMatrixVersion == PhysicsLayers::MatrixVersion()) return;
  RemoveColliderObject(collider);
  BuildColliderObject(collider);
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

void PhysicsWorld::SyncIn() {
  ReleaseStrays();
  for (RigidBody* body : impl->bodies) {
    if (!body->inWorld) {
      if (body->parked) SyncParked(*body);
      continue;
    }
    RefreshFilter(*body);
    btRigidBody& rb = *body->body;
    Transform& transform = body->GetTransform();
    const bool teleported = transform.HasChanged();
    if (teleported) {
      // Moved by game code (or by a moving parent): teleport.
      body->PlaceAtObject();
      if (!body->isKinematic) rb.activate(true);
      transform.SetHasChanged(false);
    }
    // A part moved relative to its body (an animated child): place its shape anew. Rescaled, or moved under
    // another body, it is built anew before the step.
    auto replace = [&](Collider& collider) {
      Transform& part = collider.GetTransform();
      if (&part == &transform) {
        if (teleported && part.LossyScale() != collider.builtScale) MarkColliderDirty(collider);
        return false;
      }
      if (!part.HasChanged()) return false;
      part.SetHasChanged(false);
      if (part.LossyScale() != collider.builtScale || FindBodyFor(collider) != body) {
        MarkColliderDirty(collider);
        return false;
      }
      const Quaternion bodyRotation = transform.Rotation();
      const Quaternion relative = RelativeRotation(bodyRotation, part.Rotation());
      collider.poseInBodyRotation = relative;
      collider.poseInBodyPosition = glm::inverse(bodyRotation) * (part.Position() - transform.Position()) +
                                    relative * collider.ShapeOffset(collider.builtScale);
      return true;
    };
    bool reshaped = false;
    for (Collider* collider : body->colliders) {
      if (replace(*collider) && body->compound && collider->childIndex >= 0) {
        body->compound->updateChildTransform(
            collider->childIndex, ToBt(collider->poseInBodyPosition - body->comLocal, collider->poseInBodyRotation));
        reshaped = true;
      }
    }
    // A kinematic body is re-bounded only here (a teleport did it already).
    if (body->isKinematic && (reshaped || (body->kinematicTargetPending && !teleported)))
      impl->world.updateSingleAabb(&rb);
    for (Collider* trigger : body->triggers) {
      RefreshFilter(*trigger);
      replace(*trigger);
      const btTransform local = ToBt(trigger->poseInBodyPosition - body->comLocal, trigger->poseInBodyRotation);
      trigger->ownObject->setWorldTransform(rb.getWorldTransform() * local);
    }
    body->preStepVelocity = FromBt(rb.getLinearVelocity());
    body->preStepCom = FromBt(rb.getWorldTransform().getOrigin());
  }
  for (Collider* collider : impl->colliders) {
    if (collider->attachedBody || !collider->ownObjectInWorld) continue;
    RefreshFilter(*collider);
    Transform& transform = collider->GetTransform();
    if (!transform.HasChanged()) continue;
    transform.SetHasChanged(false);
    if (transform.LossyScale() != collider->builtScale || FindBodyFor(*collider)) {
      // Rescaled, or a body appeared above it: build it anew.
      ResolveCollider(*collider);
      continue;
    }
    collider->poseInBodyRotation = transform.Rotation();
    collider->poseInBodyPosition =
        transform.Position() + transform.Rotation() * collider->ShapeOffset(collider->builtScale);
    collider->ownObject->setWorldTransform(ToBt(collider->poseInBodyPosition, collider->poseInBodyRotation));
    impl->world.updateSingleAabb(collider->ownObject.get());
  }
  Flush();
}

// A parked body only follows its object: no bounding box, no broadphase.
void PhysicsWorld::SyncParked(RigidBody& body) {
  Transform& transform = body.GetTransform();
  if (!transform.HasChanged()) return;
  body.MoveParkedToObject();
  transform.SetHasChanged(false);
}

void PhysicsWorld::WriteBack() {
  auto& order = impl->writeOrder;
  order.clear();
  for (RigidBody* body : impl->bodies) {
    if (!body->Simulated()) continue;
    if (body->isKinematic) {
      body->preStepVelocity = FromBt(body->body->getLinearVelocity());
      if (!body->kinematicTargetPending) continue;
    }
    int depth = 0;
    for (const SceneObject* up = body->GetSceneObject().Parent(); up; up = up->Parent()) ++depth;
    order.emplace_back(depth, body);
  }
  // Parents first, so a child body's pose is not moved again by its parent's write.
  // Insertion sort: stable, no allocation, and the list is short and mostly in order already.
  for (size_t i = 1; i < order.size(); ++i) {
    const auto entry = order[i];
    size_t j = i;
    for (; j > 0 && order[j - 1].first > entry.first; --j) order[j] = order[j - 1];
    order[j] = entry;
  }
  for (const auto& entry : order) {
    RigidBody& body = *entry.second;
    btRigidBody& rb = *body.body;
    Transform& transform = body.GetTransform();
    const bool awake = rb.isActive();
    if (!awake && !body.awakeLastStep && !transform.HasChanged() && !body.kinematicTargetPending) continue;
    body.awakeLastStep = awake;
    body.kinematicTargetPending = false;
    if (!body.isKinematic && (body.constraints & FREEZE_POSITION) != 0) {
      // Hold frozen coordinates exactly where the step began.
      btTransform pose = rb.getWorldTransform();
      btVector3 origin = pose.getOrigin();
      btVector3 velocity = rb.getLinearVelocity();
      for (int axis = 0; axis < 3; ++axis) {
        if ((body.constraints & (FREEZE_POSITION_X << axis)) == 0) continue;
        origin[axis] = body.preStepCom[axis];
        velocity[axis] = 0.0f;
      }
      pose.setOrigin(origin);
      rb.setWorldTransform(pose);
      rb.setInterpolationWorldTransform(pose);
      rb.setLinearVelocity(velocity);
    }
    Vector3 position;
    Quaternion rotation;
    body.ObjectPoseFromBody(position, rotation);
    transform.SetPositionAndRotation(position, rotation);
    transform.SetHasChanged(false);
    for (Collider* collider : body.colliders) collider->GetTransform().SetHasChanged(false);
    for (Collider* trigger : body.triggers) trigger->GetTransform().SetHasChanged(false);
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

// Contacts.

void PhysicsWorld::CollectContacts() {
  Impl& s = *impl;
  std::swap(s.previous, s.current);
  s.current.clear();
  s.rawPoints.clear();
  s.runs.clear();
  s.points.clear();
  s.events.clear();

  const int manifolds = s.dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = s.dispatcher.getManifoldByIndexInternal(m);
    const int count = manifold->getNumContacts();
    if (count == 0) continue;
    const btCollisionObject* object0 = manifold->getBody0();
    const btCollisionObject* object1 = manifold->getBody1();
    PairRun* run = nullptr;
    for (int k = 0; k < count; ++k) {
      const btManifoldPoint& point = manifold->getContactPoint(k);
      if (point.getDistance() > TOUCH_DISTANCE) continue;
      Collider* c0 = ColliderOf(object0, point.m_index0);
      Collider* c1 = ColliderOf(object1, point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      const bool swapped = c0->ColliderId() > c1->ColliderId();
      Collider* a = swapped ? c1 : c0;
      Collider* b = swapped ? c0 : c1;
      const float sign = swapped ? -1.0f : 1.0f;
      const btVector3 impulse0 = point.m_normalWorldOnB * point.m_appliedImpulse +
                                 point.m_lateralFrictionDir1 * point.m_appliedImpulseLateral1 +
                                 point.m_lateralFrictionDir2 * point.m_appliedImpulseLateral2;
      const uint64_t key = (static_cast<uint64_t>(a->ColliderId()) << 32) | b->ColliderId();
      if (!run || run->key != key || run->rawStart + run->rawCount != s.rawPoints.size()) {
        s.runs.push_back({key, a, b, static_cast<uint32_t>(s.rawPoints.size()), 0, Vector3(0.0f)});
        run = &s.runs.back();
      }
      ContactPoint contact;
      contact.point = FromBt((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f);
      contact.normal = FromBt(point.m_normalWorldOnB) * sign;
      contact.separation = point.getDistance();
      contact.thisCollider = a;
      contact.otherCollider = b;
      s.rawPoints.push_back(contact);
      ++run->rawCount;
      run->impulseOnA += FromBt(impulse0) * sign;
    }
  }

  // One pair per collider pair per step, in a stable order: Bullet reports a pair once per manifold and a
  // compound or a height field makes several.
  std::sort(s.runs.begin(), s.runs.end(), [](const PairRun& x, const PairRun& y) {
    return x.key != y.key ? x.key < y.key : x.rawStart < y.rawStart;
  });
  for (size_t i = 0; i < s.runs.size();) {
    size_t end = i;
    while (end < s.runs.size() && s.runs[end].key == s.runs[i].key) ++end;
    Collider* a = s.runs[i].a;
    Collider* b = s.runs[i].b;
    const bool trigger = a->IsTrigger() || b->IsTrigger();
    const RigidBody* bodyA = a->AttachedRigidBody();
    const RigidBody* bodyB = b->AttachedRigidBody();
    const bool dynamic = (bodyA && !bodyA->IsKinematic()) || (bodyB && !bodyB->IsKinematic());
    if (trigger || dynamic) {
      ContactPair pair{s.runs[i].key, a,    b, trigger, static_cast<uint32_t>(s.points.size()), 0, Vector3(0.0f),
                       Vector3(0.0f), false};
      for (size_t r = i; r < end; ++r) {
        pair.impulseOnA += s.runs[r].impulseOnA;
        for (uint32_t p = 0; p < s.runs[r].rawCount; ++p) s.points.push_back(s.rawPoints[s.runs[r].rawStart + p]);
        pair.pointCount += s.runs[r].rawCount;
      }
      for (uint32_t p = 0; p < pair.pointCount; ++p) {
        ContactPoint flipped = s.points[pair.pointStart + p];
        flipped.normal = -flipped.normal;
        std::swap(flipped.thisCollider, flipped.otherCollider);
        s.points.push_back(flipped);
      }
      const Vector3 velocityA = bodyA ? bodyA->preStepVelocity : Vector3(0.0f);
      const Vector3 velocityB = bodyB ? bodyB->preStepVelocity : Vector3(0.0f);
      pair.relativeVelocityForA = velocityB - velocityA;
      // A sensor riding on a body feels the ground even while the body sleeps.
      auto awake = [](const Collider* collider, const RigidBody* body) {
        return body && (collider->IsTrigger() || body->IsKinematic() || !body->IsSleeping());
      };
      pair.quiet = !awake(a, bodyA) && !awake(b, bodyB);
      s.current.push_back(pair);
    }
    i = end;
  }

  // Enter, stay and exit by comparing with the previous step's pairs (both sorted by key).
  size_t p = 0;
  for (size_t c = 0; c < s.current.size(); ++c) {
    while (p < s.previous.size() && s.previous[p].key < s.current[c].key) {
      if (s.previous[p].a && s.previous[p].b) s.events.push_back({EventKind::Exit, true, static_cast<uint32_t>(p)});
      ++p;
    }
    // A collider that left the world and came back (disabled and enabled again) starts a new contact.
    const bool continuing = p < s.previous.size() && s.previous[p].key == s.current[c].key &&
                            s.previous[p].trigger == s.current[c].trigger && s.previous[p].a && s.previous[p].b;
    if (p < s.previous.size() && s.previous[p].key == s.current[c].key) {
      if (!continuing && s.previous[p].a && s.previous[p].b)
        s.events.push_back({EventKind::Exit, true, static_cast<uint32_t>(p)});
      ++p;
    }
    // Sleeping contacts go on quietly, as game engines keep them: no stay report, and no enter when they wake.
    if (continuing && s.current[c].quiet) continue;
    s.events.push_back({continuing ? EventKind::Stay : EventKind::Enter, false, static_cast<uint32_t>(c)});
  }
  for (; p < s.previous.size(); ++p)
    if (s.previous[p].a && s.previous[p].b) s.events.push_back({EventKind::Exit, true, static_cast<uint32_t>(p)});
}

namespace {
uint64_t ComponentSignature(const SceneObject& object) {
  const auto& components = object.Components();
  const uint64_t last = components.empty() ? 0 : components.back()->CreationSequence();
  return (last << 16) ^ components.size();
}
}  // namespace

// The behaviours that hear about a collider's contacts: those on its object and, when it belongs to a body on
// another object, those on the body's object. Physics components themselves listen to nothing. Cached per
// collider: looking them up costs a dynamic cast per component.
const std::vector<Behaviour*>& PhysicsWorld::Receivers(Collider& collider) {
  const SceneObject& own = collider.GetSceneObject();
  const RigidBody* body = collider.AttachedRigidBody();
  const SceneObject* bodyObject = body && &body->GetSceneObject() != &own ? &body->GetSceneObject() : nullptr;
  uint64_t signature = ComponentSignature(own) * 1099511628211ull;
  if (bodyObject) signature ^= ComponentSignature(*bodyObject) + reinterpret_cast<uintptr_t>(bodyObject);
  if (collider.receiversKnown && collider.receiverSignature == signature) return collider.receivers;
  collider.receivers.clear();
  auto gather = [&](const SceneObject& object) {
    for (const auto& component : object.Components()) {
      auto* behaviour = dynamic_cast<Behaviour*>(component.get());
      if (!behaviour || dynamic_cast<Collider*>(behaviour) || dynamic_cast<RigidBody*>(behaviour) ||
          dynamic_cast<Joint*>(behaviour))
        continue;
      collider.receivers.push_back(behaviour);
    }
  };
  gather(own);
  if (bodyObject) gather(*bodyObject);
  collider.receiverSignature = signature;
  collider.receiversKnown = true;
  return collider.receivers;
}

namespace {
bool CanReceive(const Behaviour& behaviour) {
  const SceneObject& object = behaviour.GetSceneObject();
  return !behaviour.IsRemoved() && object.ActiveInHierarchy() && !object.IsDestroyed();
}
}  // namespace

void PhysicsWorld::DeliverEvents() {
  if (delivering) return;
  delivering = true;
  Impl& s = *impl;
  for (size_t e = 0; e < s.events.size(); ++e) {
    const PendingEvent event = s.events[e];
    for (int side = 0; side < 2; ++side) {
      // Re-read the pair each time: a handler may have removed one of its colliders.
      const ContactPair& pair = (event.previous ? s.previous : s.current)[event.pair];
      Collider* self = side == 0 ? pair.a : pair.b;
      Collider* other = side == 0 ? pair.b : pair.a;
      if (!self || !other) break;
      const std::vector<Behaviour*>& cached = Receivers(*self);
      if (!cached.empty()) {
        // Handlers may free any of them: hold them weakly for the calls.
        std::vector<Ref<Behaviour>>& receivers = s.receivers;
        receivers.clear();
        for (Behaviour* behaviour : cached)
          if (CanReceive(*behaviour)) receivers.emplace_back(behaviour);
        const Ref<Collider> otherRef(other);
        if (pair.trigger) {
          for (const Ref<Behaviour>& receiver : receivers) {
            Behaviour* behaviour = receiver.Get();
            Collider* otherLive = otherRef.Get();
            if (!behaviour || !otherLive || !CanReceive(*behaviour)) continue;
            if (event.kind == EventKind::Enter)
              behaviour->OnTriggerEnter(*otherLive);
            else if (event.kind == EventKind::Stay)
              behaviour->OnTriggerStay(*otherLive);
            else
              behaviour->OnTriggerExit(*otherLive);
          }
        } else {
          Collision collision;
          collision.collider = other;
          collision.rigidbody = other->AttachedRigidBody();
          collision.sceneObject = &other->GetSceneObject();
          collision.thisCollider = self;
          collision.thisRigidbody = self->AttachedRigidBody();
          if (event.kind != EventKind::Exit) {
            collision.impulse = side == 0 ? pair.impulseOnA : -pair.impulseOnA;
            collision.contacts = std::span<const ContactPoint>(
                s.points.data() + pair.pointStart + side * pair.pointCount, pair.pointCount);
          }
          collision.relativeVelocity = side == 0 ? pair.relativeVelocityForA : -pair.relativeVelocityForA;
          for (const Ref<Behaviour>& receiver : receivers) {
            Behaviour* behaviour = receiver.Get();
            if (!behaviour || !otherRef.Get() || !CanReceive(*behaviour)) continue;
            if (event.kind == EventKind::Enter)
              behaviour->OnCollisionEnter(collision);
            else if (event.kind == EventKind::Stay)
              behaviour->OnCollisionStay(collision);
            else
              behaviour->OnCollisionExit(collision);
          }
        }
        receivers.clear();
      }
    }
  }
  std::vector<BrokenJoint> broken;
  broken.swap(s.brokenJoints);
  for (const BrokenJoint& entry : broken) {
    Joint* joint = entry.joint.Get();
    if (!joint) continue;
    joint->onJointBreak.Invoke(entry.force);
    if (Engine* engine = Engine::Current(); engine && entry.joint.Get()) engine->Destroy(*joint);
  }
  delivering = false;
}

// Queries.

namespace {
// Clips [0, length] of the ray to the box; false when it misses.
bool ClipRay(const btVector3& origin, const btVector3& direction, const btVector3& low, const btVector3& high,
             float& length) {
  float near = 0.0f;
  float far = length;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(direction[axis]) < 1e-12f) {
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
      continue;
    }
    float t0 = (low[axis] - origin[axis]) / direction[axis];
    float t1 = (high[axis] - origin[axis]) / direction[axis];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return false;
  }
  length = far;
  return true;
}

// A query ray as Bullet takes it: a unit direction and a length no longer than the world (plus a margin).
struct WorldRay {
  btVector3 from;
  btVector3 unit;
  float length;
};

// False for a zero direction, a non-positive distance, or a ray that misses the world.
bool MakeWorldRay(btDbvtBroadphase& broadphase, const Vector3& origin, const Vector3& direction, float maxDistance,
                  WorldRay& ray) {
  const float directionLength = glm::length(direction);
  if (directionLength < 1e-12f || !(maxDistance > 0.0f)) return false;
  ray.from = ToBt(origin);
  ray.unit = ToBt(direction / directionLength);
  btVector3 low;
  btVector3 high;
  broadphase.getBroadphaseAabb(low, high);
  ray.length = std::isfinite(maxDistance) ? maxDistance : 1e30f;
  // The hit fraction is a float of the ray's length: a ray no longer than the world keeps hits precise.
  const btVector3 margin(RAY_BOUNDS_MARGIN, RAY_BOUNDS_MARGIN, RAY_BOUNDS_MARGIN);
  return ClipRay(ray.from, ray.unit, low - margin, high + margin, ray.length);
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
  Flush();
  WorldRay ray;
  if (!MakeWorldRay(impl->broadphase, origin, direction, maxDistance, ray)) return false;
  const auto& [from, unit, length] = ray;
  ClosestFilteredRay callback(layerMask, triggers);
  impl->world.rayTest(from, from + unit * length, callback);
  if (!callback.collider) return false;
  hit.distance = callback.m_closestHitFraction * length;
  hit.point = FromBt(from + unit * hit.distance);
  hit.normal = glm::normalize(FromBt(callback.normal));
  hit.collider = callback.collider;
  hit.rigidbody = callback.collider->AttachedRigidBody();
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
  Flush();
  std::vector<RaycastHit> result;
  WorldRay ray;
  if (!MakeWorldRay(impl->broadphase, origin, direction, maxDistance, ray)) return result;
  const auto& [from, unit, length] = ray;
  AllFilteredRay callback(layerMask, triggers);
  impl->world.rayTest(from, from + unit * length, callback);
  std::sort(callback.hits.begin(), callback.hits.end(), [](const AllFilteredRay::Hit& a, const AllFilteredRay::Hit& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->ColliderId() < b.collider->ColliderId();
  });
  for (const AllFilteredRay::Hit& entry : callback.hits) {
    RaycastHit hit;
    hit.distance = entry.fraction * length;
    hit.point = FromBt(from + unit * hit.distance);
    hit.normal = glm::normalize(FromBt(entry.normal));
    hit.collider = entry.collider;
    hit.rigidbody = entry.collider->AttachedRigidBody();
    result.push_back(hit);
  }
  return result;
}

namespace {
std::vector<Collider*> Overlap(btCollisionWorld& world, btCollisionShape& shape, const btTransform& pose,
                               uint32_t layerMask, QueryTriggerInteraction triggers) {
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCollector collector(&probe, layerMask, triggers);
  world.contactTest(&probe, collector);
  std::sort(collector.found.begin(), collector.found.end(),
            [](const Collider* a, const Collider* b) { return a->ColliderId() < b->ColliderId(); });
  return collector.found;
}
}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  Flush();
  btSphereShape sphere(std::max(radius, 1e-4f));
  return Overlap(impl->world, sphere, ToBt(center, Quaternion(1.0f, 0.0f, 0.0f, 0.0f)), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& rotation, uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
  Flush();
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-4f))));
  box.setMargin(0.0f);
  return Overlap(impl->world, box, ToBt(center, rotation), layerMask, triggers);
}

void PhysicsWorld::CollectDebugLines(std::vector<DebugLine>& lines, unsigned flags) {
  Flush();
  LineCollector collector(lines);
  int mode = 0;
  if (flags & DEBUG_DRAW_COLLIDERS) mode |= btIDebugDraw::DBG_DrawWireframe;
  if (flags & DEBUG_DRAW_CONTACTS) mode |= btIDebugDraw::DBG_DrawContactPoints;
  if (flags & DEBUG_DRAW_JOINTS) mode |= btIDebugDraw::DBG_DrawConstraints | btIDebugDraw::DBG_DrawConstraintLimits;
  collector.setDebugMode(mode);
  impl->world.setDebugDrawer(&collector);
  impl->world.debugDrawWorld();
  impl->world.setDebugDrawer(nullptr);
}

}  // namespace engine
