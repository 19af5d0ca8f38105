#pragma once
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/physics/DebugLine.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

// Queries against the running engine's physics: the active scene's world and the world of the objects kept
// across scene loads. Without a physics system they find nothing.
class Physics {
 public:
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();
  static constexpr uint32_t ALL_LAYERS = PhysicsLayers::ALL;
  static const Vector3 GRAVITY;

  // The nearest hit within maxDistance along direction (need not be normalised).
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = INFINITE_DISTANCE, uint32_t layerMask = ALL_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = INFINITE_DISTANCE,
                      uint32_t layerMask = ALL_LAYERS,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = INFINITE_DISTANCE, uint32_t layerMask = ALL_LAYERS,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = ALL_LAYERS,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& rotation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                           uint32_t layerMask = ALL_LAYERS,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
  // The debug view's lines for the active scene.
  static void CollectDebugLines(std::vector<DebugLine>& lines, unsigned flags = DEBUG_DRAW_ALL);
};

}  // namespace engine
