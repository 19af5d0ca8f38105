#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace game {

// A kerosene lamp's flame glow: every third physics step it picks a new small offset and size, and springs
// toward them, so the flame wavers.
class KeroseneLampFlare : public engine::Behaviour {
 public:
  static constexpr int retargetInterval = 3;
  static constexpr float maxRandomPosition = 0.004f;
  static constexpr float POSITION_MASS = 5.0f;
  static constexpr float POSITION_DAMPING = 0.8f;
  static constexpr float SCALE_MASS = 10.0f;
  static constexpr float SCALE_DAMPING = 0.9f;

  float maxRandomScale = 2.0f;
  engine::Vector3 targetPosition{0.0f};
  engine::Vector3 targetScale{1.0f};
  engine::Vector3 positionVelocity{0.0f};
  engine::Vector3 scaleVelocity{0.0f};
  int retargetAccumulator = 0;
  float initialScale = 1.0f;

  static void Reflect(engine::TypeBuilder<KeroseneLampFlare>& type);
  std::string TypeName() const override { return "KeroseneLampFlare"; }

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace game
