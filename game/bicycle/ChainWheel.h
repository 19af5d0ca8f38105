#pragma once
#include "game/bicycle/BicyclePart.h"

namespace game {

// The chain wheel and the cranks on it: turns with the pedalling, eased. Its object turns about its local x
// axis, so its parent holds the axle's direction.
class ChainWheel : public BicyclePart {
 public:
  // Degrees per step per m/s of world x speed while pedalling on the ground.
  static constexpr float GROUND_PEDALLING = 0.6f;
  // Degrees per step while pedalling with the rear wheel in the air.
  static constexpr float FREE_PEDALLING = 15.0f;
  // Degrees per step while pedalling the propeller.
  static constexpr float PROPELLER_PEDALLING = 5.0f;
  static constexpr float EASING = 0.2f;

  std::string TypeName() const override { return "ChainWheel"; }

  // Degrees turned since creation; never wraps.
  float Rotation() const { return rotation; }
  float Speed() const { return speed; }
  float SpeedTarget() const { return speedTarget; }

  void FixedUpdate() override;

 private:
  float Target() const;

  float rotation = 0.0f;
  float speed = 0.0f;
  float speedTarget = 0.0f;
};

}  // namespace game
