/*
 * Answers ray, overlap and debug-line queries by forwarding them to at most two physics worlds and
 * merging what comes back. Nothing is kept between calls: each one looks up the running engine and
 * its physics system afresh. Pending changes are flushed before a world is asked. A missing
 * engine, system or world gives false or an empty list, not an error.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

const Vector3 Physics::GRAVITY(0.0f, -9.81f, 0.0f);

namespace {
// The worlds queries look at: the active scene's, then the persistent scene's.
template <class Visit>
void ForEachQueryWorld(Visit visit) {
  Engine* engine = Engine::Current();
  PhysicsSystem* system = PhysicsSystem::Current();
  if (!engine || !system) return;
  // Components enqueued since the last step reach their world only through a flush; without it a
  // query would miss them.
  system->Flush();
  // FindWorld, unlike WorldFor, creates nothing, so querying a scene without physics leaves no
  // empty world behind.
  if (PhysicsWorld* world = system->FindWorld(engine->Scenes().ActiveScene())) visit(*world);
  if (PhysicsWorld* world = system->FindWorld(engine->Scenes().PersistentScene())) visit(*world);
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  bool found = false;
  ForEachQueryWorld([&](PhysicsWorld& world) {
    RaycastHit candidate;
    // Strictly less, so at equal distance the active scene's hit stays. With 5.0 from the first
    // world and 3.0 from the second, the caller gets 3.0; on a miss the caller's hit is not
    // written.
    if (world.Raycast(origin, direction, candidate, maxDistance, layerMask, triggers) &&
        (!found || candidate.distance < hit.distance)) {
      hit = candidate;
      found = true;
    }
  });
  return found;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> hits;
  ForEachQueryWorld([&](PhysicsWorld& world) {
    std::vector<RaycastHit> more = world.RaycastAll(origin, direction, maxDistance, layerMask, triggers);
    hits.insert(hits.end(), more.begin(), more.end());
  });
  // Hits are appended world by world, so the joined list needs sorting; a stable sort keeps the
  // active scene's hits first at equal distances.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

// Results are grouped by world, not ordered by distance.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  ForEachQueryWorld([&](PhysicsWorld& world) {
    std::vector<Collider*> more = world.OverlapSphere(center, radius, layerMask, triggers);
    found.insert(found.end(), more.begin(), more.end());
  });
  return found;
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& rotation, uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
  std::vector<Collider*> found;
  ForEachQueryWorld([&](PhysicsWorld& world) {
    std::vector<Collider*> more = world.OverlapBox(center, halfExtents, rotation, layerMask, triggers);
    found.insert(found.end(), more.begin(), more.end());
  });
  return found;
}

void Physics::CollectDebugLines(std::vector<DebugLine>& lines, unsigned flags) {
  Engine* engine = Engine::Current();
  PhysicsSystem* system = PhysicsSystem::Current();
  if (!engine || !system) return;
  system->Flush();
  // Unlike the queries, this leaves out the persistent scene's world.
  if (PhysicsWorld* world = system->FindWorld(engine->Scenes().ActiveScene())) world->CollectDebugLines(lines, flags);
}

}  // namespace engine
