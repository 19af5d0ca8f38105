#pragma once

namespace engine {

// Registers the physics components for content ("RigidBody", "BoxCollider", "SphereCollider",
// "CapsuleCollider", "MeshCollider") with their enumerations and the surface record. Constraints stay code's:
// the bodies that need them set them when they start. Call before loading content; calling again is harmless.
void RegisterPhysicsTypes();

}  // namespace engine
