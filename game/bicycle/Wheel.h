#pragma once
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/bicycle/BicyclePart.h"
#include "game/core/Enums.h"

namespace game {

// A wheel: its trigger collider senses the ground (the physics layers let only the ground through), it tells
// when its ground contact begins, and it spins its model. The contact of a step is read at the start of the
// next one, so TouchingGround lags the physics by one step.
class Wheel : public BicyclePart {
 public:
  // Degrees per step per m/s of world x speed while rolling.
  static constexpr float ROLLING_SPIN = 6.5f;
  // Degrees per step while pedalled in the air.
  static constexpr float FREE_SPIN = 150.0f;
  // Degrees per step lost per step while nothing drives it.
  static constexpr float SPIN_DECAY = 0.25f;

  Enums::WheelType wheelType = Enums::WheelType::Rear;
  // Spun for display about its local x axis.
  engine::Ref<engine::SceneObject> physicalWheel;
  // Raised in the physics step in which the wheel's ground contact begins.
  engine::Event<> landedOnGround;

  static void Reflect(engine::TypeBuilder<Wheel>& type);
  std::string TypeName() const override { return "Wheel"; }
  // Before the bicycle's handlers and the records read the contact.
  int ExecutionOrder() const override { return -10; }

  bool TouchingGround() const { return touchingGround; }
  float Speed() const { return speed; }
  // Raises landedOnGround directly.
  void TriggerLanding() { landedOnGround.Invoke(); }
  // Its height above the terrain surface below it; 0 without a terrain.
  float GetWheelHeight() const;

  void FixedUpdate() override;
  // The first step of a contact reports an enter, later ones a stay: both are contact during the step.
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;

 private:
  void UpdateContact();
  void Spin();

  bool touchingGround = false;
  bool touchingGroundVolatile = false;
  bool lastTouchingGround = false;
  float speed = 0.0f;
};

}  // namespace game
