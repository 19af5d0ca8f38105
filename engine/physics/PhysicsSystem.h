#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Collider;
class Joint;
class PhysicsWorld;
class RigidBody;
class Scene;

// The physics plug-in of the frame loop: one PhysicsWorld per scene, created when the scene's first physics
// component appears and dropped when the scene unloads. Each physics step steps every world once, then
// delivers their contact reports.
class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The running engine's physics system, or null.
  static PhysicsSystem* Current();

  void PhysicsStep(float stepSeconds) override;
  void SceneUnloading(Scene& scene) override;

  PhysicsWorld& WorldFor(Scene& scene);
  PhysicsWorld* FindWorld(const Scene& scene) const;
  // Hands waiting components to their worlds and applies pending changes everywhere (before queries).
  void Flush();

  // Components announce themselves here; their world is found from their object's scene at the next flush.
  void Enqueue(RigidBody& body);
  void Enqueue(Collider& collider);
  void Enqueue(Joint& joint);
  void Dequeue(RigidBody& body);
  void Dequeue(Collider& collider);
  void Dequeue(Joint& joint);

 private:
  std::vector<std::unique_ptr<PhysicsWorld>> worlds;
  std::vector<RigidBody*> pendingBodies;
  std::vector<Collider*> pendingColliders;
  std::vector<Joint*> pendingJoints;
};

}  // namespace engine
