#pragma once
#include "engine/core/Event.h"
#include "engine/reflect/TypeBuilderFwd.h"
#include "game/bicycle/BicyclePart.h"

namespace game {

// The propeller: spins up fast while it pushes, windmills with the air speed otherwise, and winds down
// slowly. It turns its object about the local y axis, which points along the bicycle's forward axis.
class Propeller : public BicyclePart {
 public:
  // Degrees per step while it pushes.
  static constexpr float POWERED_SPEED = 75.0f;
  // Degrees per step per m/s of world x speed while windmilling.
  static constexpr float WINDMILL = 0.15f;
  static constexpr float SPIN_UP = 0.2f;
  // Degrees per step lost per step while slowing.
  static constexpr float WIND_DOWN = 0.15f;

  float rotationSpeed = 1.0f;

  static void Reflect(engine::TypeBuilder<Propeller>& type);
  std::string TypeName() const override { return "Propeller"; }

  float Speed() const { return speed; }
  float SpeedTarget() const { return speedTarget; }

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  float speed = 0.0f;
  float speedTarget = 0.0f;
  engine::Ref<Bicycle> subscribedTo;
  engine::Event<>::Token resetToken = 0;
};

}  // namespace game
