#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeBuilderFwd.h"

namespace engine {
class TrailRenderer;
}

namespace game {

class Bicycle;

// Beside a wing tip's trail renderer: shows the trail in proportion to the bicycle's forward speed, over one
// speed range on the wheels and another under the propeller, blending from the first to the second over 2 s
// once the propeller drives (and back after a reset), and hides it in fog. Only the trail's start colour's
// alpha changes. The trail is cleared when the bicycle is reset, so it never stretches across the slope.
class WingTipTrail : public engine::Behaviour {
 public:
  // The blend between the two ranges moves this much a second.
  static constexpr float AIR_FACTOR_SPEED = 0.5f;

  float minGroundSpeed = 0.0f;
  float maxGroundSpeed = 0.0f;
  float minAirSpeed = 0.0f;
  float maxAirSpeed = 0.0f;

  // Where speed lies between min and max, clamped to 0..1; 0 when the two are equal.
  static float SpeedFraction(float speed, float min, float max);
  // Sets the trail's opacity to the initial alpha times value, times (1 − fog factor)² in fog.
  void SetTransparency(float value);
  float Transparency() const { return transparency; }
  // The trail's start alpha as authored.
  float InitialAlpha() const { return initialAlpha; }
  float AirFactor() const { return airFactor; }

  static void Reflect(engine::TypeBuilder<WingTipTrail>& type);
  std::string TypeName() const override { return "WingTipTrail"; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::TrailRenderer> trailRenderer;
  engine::Color trailColor{1.0f};
  float initialAlpha = 1.0f;
  float transparency = 0.0f;
  float groundTransparency = 0.0f;
  float airTransparency = 0.0f;
  float airFactor = 0.0f;
  float airFactorTarget = 0.0f;
  engine::Ref<Bicycle> resetSource;
  engine::Event<>::Token resetToken = 0;
};

}  // namespace game
