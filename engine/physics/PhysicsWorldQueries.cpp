// Queries: ray casts and overlaps, filtered by layer and trigger.
#include "engine/physics/PhysicsWorldInternal.h"

namespace engine {
namespace {

// A null collider fails, so callers can pass the result of ColliderOf without a check of their
// own.
bool PassesFilter(const Collider* collider, uint32_t layerMask, QueryTriggerInteraction triggers) {
  if (!collider) return false;
  if (triggers == QueryTriggerInteraction::Ignore && collider->IsTrigger()) return false;
  return (layerMask & PhysicsLayers::MaskOf(collider->GetSceneObject().Layer())) != 0;
}

// Whether any collider behind a Bullet object can pass: one that cannot is not tested at all (a ray from a
// bicycle's centre down to the ground starts inside the bicycle's parts and triggers). Hits are still
// filtered per collider, so this decides nothing on its own.
bool AnyPassesFilter(const btCollisionObject* object, uint32_t layerMask, QueryTriggerInteraction triggers) {
  // The user index tells which type the user pointer has, so it must be read before either cast.
  // An object with any other index is left out of the query.
  if (object->getUserIndex() == OBJECT_COLLIDER)
    return PassesFilter(static_cast<const Collider*>(object->getUserPointer()), layerMask, triggers);
  if (object->getUserIndex() != OBJECT_BODY) return false;
  for (const Collider* part : static_cast<const RigidBody*>(object->getUserPointer())->AttachedColliders())
    if (PassesFilter(part, layerMask, triggers)) return true;
  return false;
}

// For a compound shape Bullet reports the child's index in the triangle field. A plain shape has
// no local info and gives -1.
int ChildIndexOf(const btCollisionWorld::LocalRayResult& result) {
  return result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
}

// Keeps the nearest hit that passes the filter. The inherited closest fraction starts at 1, the
// ray's end, and shrinks with each hit accepted, which lets Bullet skip whatever lies further
// away.
struct ClosestFilteredRay : btCollisionWorld::RayResultCallback {
  uint32_t layerMask;
  QueryTriggerInteraction triggers;
  Collider* collider = nullptr;
  btVector3 normal{0, 0, 0};

  ClosestFilteredRay(uint32_t mask, QueryTriggerInteraction triggerMode) : layerMask(mask), triggers(triggerMode) {}
  // Layers are checked here and per collider in addSingleResult; the broadphase groups describe the
  // collision matrix, not queries.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return AnyPassesFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    Collider* hit = ColliderOf(result.m_collisionObject, ChildIndexOf(result));
    // A rejected hit returns the old fraction, so it doesn't shorten the ray: an ignored trigger
    // at 0.2 can't hide a wall at 0.5. On equal fractions the first hit stays.
    if (!PassesFilter(hit, layerMask, triggers) || result.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    collider = hit;
    // A normal in the object's own space is only turned by its basis; a direction takes no
    // translation.
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return result.m_hitFraction;
  }
};

// Collects a hit for each collider along the ray. It never lowers the closest fraction, so Bullet
// goes on past every hit to the ray's end.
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
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return AnyPassesFilter(static_cast<const btCollisionObject*>(proxy->m_clientObject), layerMask, triggers);
  }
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
        // The nearest crossing wins whatever order Bullet reports them in: 0.6 followed by 0.3
        // leaves one hit at 0.3.
        if (result.m_hitFraction < existing.fraction) existing = {result.m_hitFraction, hit, normal};
        return m_closestHitFraction;
      }
    }
    hits.push_back({result.m_hitFraction, hit, normal});
    return m_closestHitFraction;
  }
};

// Gathers each collider that the probe touches, once. The broadphase check leaves out only the
// probe itself; layers and triggers are judged per contact, where the child index tells which
// collider of a compound was met.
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
    // Bullet may hand over the pair in either order, so the side that isn't the probe has to be
    // found, and its index taken with it.
    const bool firstIsProbe = wrap0->getCollisionObject() == probe;
    const btCollisionObjectWrapper* other = firstIsProbe ? wrap1 : wrap0;
    Collider* hit = ColliderOf(other->getCollisionObject(), firstIsProbe ? index1 : index0);
    // Called for each contact point, so the same collider can turn up several times.
    if (PassesFilter(hit, layerMask, triggers) && std::find(found.begin(), found.end(), hit) == found.end())
      found.push_back(hit);
    return 0;
  }
};

// Clips [0, length] of the ray to the box; false when it misses.
bool ClipRay(const btVector3& origin, const btVector3& direction, const btVector3& low, const btVector3& high,
             float& length) {
  // Each axis narrows the stretch of the ray that lies between the box's two planes. From x = -5
  // towards +x with a length of 10, a box from -1 to 1 gives 4 to 6, and the length becomes 6. The
  // near end isn't returned: the ray still starts at its origin.
  float near = 0.0f;
  float far = length;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these planes never crosses them, and dividing by its direction would blow
    // up. It either lies between them all the way or misses.
    if (std::abs(direction[axis]) < 1e-12f) {
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
      continue;
    }
    float t0 = (low[axis] - origin[axis]) / direction[axis];
    float t1 = (high[axis] - origin[axis]) / direction[axis];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    // This also catches a box behind the origin, where far turns negative while near starts at 0.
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
  // Written as a negation so that a NaN distance is refused too.
  if (directionLength < 1e-12f || !(maxDistance > 0.0f)) return false;
  ray.from = ToBt(origin);
  // Dividing by the length keeps distances in world units: (0,0,5) and (0,0,1) give the same ray.
  ray.unit = ToBt(direction / directionLength);
  btVector3 low;
  btVector3 high;
  broadphase.getBroadphaseAabb(low, high);
  // An infinite distance becomes a large finite one, which the clip below cuts down to the world's
  // bounds.
  ray.length = std::isfinite(maxDistance) ? maxDistance : 1e30f;
  // The hit fraction is a float of the ray's length: a ray no longer than the world keeps hits precise.
  const btVector3 margin(RAY_BOUNDS_MARGIN, RAY_BOUNDS_MARGIN, RAY_BOUNDS_MARGIN);
  return ClipRay(ray.from, ray.unit, low - margin, high + margin, ray.length);
}

// The probe is never added to the world; Bullet only tests it against what is there. It borrows
// the shape, which must live until the call returns. Sorting by id makes the result independent of
// the order in which Bullet finds the contacts.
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

// Writes the hit only when it returns true; on a miss the caller's struct keeps what it held.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Pending changes go in first, because the ray is clipped to the broadphase bounds and tested
  // against what Bullet holds at that moment.
  Flush();
  WorldRay ray;
  if (!MakeWorldRay(impl->broadphase, origin, direction, maxDistance, ray)) return false;
  const auto& [from, unit, length] = ray;
  ClosestFilteredRay callback(layerMask, triggers);
  impl->world.rayTest(from, from + unit * length, callback);
  if (!callback.collider) return false;
  // The fraction is of the clipped length, not of maxDistance: a ray of 1000 cut to 40 that hits
  // at 0.25 met something at 10.
  hit.distance = callback.m_closestHitFraction * length;
  hit.point = FromBt(from + unit * hit.distance);
  hit.normal = glm::normalize(FromBt(callback.normal));
  hit.collider = callback.collider;
  hit.rigidbody = callback.collider->AttachedRigidBody();
  return true;
}

// Returns one hit per collider, nearest first, and an empty list when the ray is invalid or misses
// the world.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 uint32_t layerMask, QueryTriggerInteraction triggers) {
  Flush();
  std::vector<RaycastHit> result;
  WorldRay ray;
  if (!MakeWorldRay(impl->broadphase, origin, direction, maxDistance, ray)) return result;
  const auto& [from, unit, length] = ray;
  AllFilteredRay callback(layerMask, triggers);
  impl->world.rayTest(from, from + unit * length, callback);
  // Equal fractions are ordered by collider id, so touching surfaces come out in the same order on
  // each call.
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

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
  Flush();
  // A zero or negative radius becomes a tiny sphere, which makes the query a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  return Overlap(impl->world, sphere, ToBt(center, Quaternion(1.0f, 0.0f, 0.0f, 0.0f)), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                                const Quaternion& rotation, uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
  Flush();
  // Signs are dropped and flat sides get a minimum thickness: (-1, 0, 2) becomes (1, 0.0001, 2).
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-4f))));
  // Bullet's default collision margin is far thicker than the thinnest box allowed here.
  box.setMargin(0.0f);
  return Overlap(impl->world, box, ToBt(center, rotation), layerMask, triggers);
}

}  // namespace engine
