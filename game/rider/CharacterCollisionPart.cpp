/*
 * Turns each contact that begins into three amounts for the crash damage sums, using the rigid
 * body cached in Awake.
 */
#include "game/rider/CharacterCollisionPart.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/rider/CrashDamageManager.h"

namespace game {

void CharacterCollisionPart::Awake() { rb = GetSceneObject().GetComponent<engine::RigidBody>(); }

void CharacterCollisionPart::OnCollisionEnter(const engine::Collision& collision) {
  CrashDamageManager* manager = CrashDamageManager::Instance();
  if (!manager) return;
  // Without a body the energy stays zero, but the contact's impulse and velocity still count.
  float energy = 0.0f;
  if (const engine::RigidBody* body = rb.Get()) {
    const engine::Vector3 velocity = body->Velocity();
    energy = KINETIC_ENERGY_FACTOR * body->Mass() * glm::dot(velocity, velocity);
  }
  // Squared lengths: an impulse of (3, 0, 4) adds 25, not 5.
  manager->AddDamage(energy, glm::dot(collision.impulse, collision.impulse),
                     glm::dot(collision.relativeVelocity, collision.relativeVelocity));
}

}  // namespace game
