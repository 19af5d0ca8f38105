#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class Light;
}

namespace game {

// A kerosene lamp's light: every third physics step it picks a new intensity within its range and springs
// toward it, so the light flickers.
class KeroseneLampLight : public engine::Behaviour {
 public:
  static constexpr int retargetInterval = 3;
  static constexpr float INTENSITY_MASS = 4.0f;
  static constexpr float INTENSITY_DAMPING = 0.7f;

  // The least and the most intensity a retarget picks.
  engine::Vector2 intensityRange{0.08f, 0.12f};
  float intensityTarget = 0.0f;
  float intensityVelocity = 0.0f;
  int retargetAccumulator = 0;

  static void Reflect(engine::TypeBuilder<KeroseneLampLight>& type);
  std::string TypeName() const override { return "KeroseneLampLight"; }

  void Start() override;
  void FixedUpdate() override;

 private:
  engine::Ref<engine::Light> _light;
};

}  // namespace game
