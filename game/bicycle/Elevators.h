#pragma once
#include "game/bicycle/BicyclePart.h"

namespace game {

// The tail's elevators follow the rider's lean on a damped spring; level while a boost is on. The object
// turns about its local x axis, so its parent holds the hinge's direction.
class Elevators : public BicyclePart {
 public:
  // The spring's mass and damping, and the deflection in degrees at full lean.
  static constexpr float SPRING_MASS = 10.0f;
  static constexpr float SPRING_DAMPING = 0.7f;
  static constexpr float DEFLECTION = 13.0f;

  std::string TypeName() const override { return "Elevators"; }

  float Rotation() const { return rotation; }

  void FixedUpdate() override;
  void Update() override;

 private:
  float rotation = 0.0f;
  float rotationVelocity = 0.0f;
};

}  // namespace game
