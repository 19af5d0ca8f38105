#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RigidBody;
}  // namespace engine

namespace game {

// Added by the rider to every ragdoll collider's object: each contact that begins adds the hitting body
// part's kinetic energy, the contact impulse and the relative velocity to the crash damage. The ragdoll's
// colliders are off unless it tumbles, so only crash contacts count.
class CharacterCollisionPart : public engine::Behaviour {
 public:
  // Kinetic energy is one half of m v².
  static constexpr float KINETIC_ENERGY_FACTOR = 0.5f;

  std::string TypeName() const override { return "CharacterCollisionPart"; }
  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  engine::RigidBody* Body() const { return rb.Get(); }

 private:
  engine::Ref<engine::RigidBody> rb;
};

}  // namespace game
