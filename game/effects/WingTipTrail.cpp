/*
 * Fades a wing tip's trail by speed and fog through the alpha of its start colour. Awake keeps the
 * authored colour before anything here changes it, and Start hides the trail and subscribes to the
 * bicycle's reset. Update then turns speed and propulsion into a strength of 0 to 1, which
 * SetTransparency scales and writes to the renderer.
 */
#include "game/effects/WingTipTrail.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/TrailRenderer.h"
#include "game/bicycle/Bicycle.h"
#include "game/bicycle/BicyclePhysics.h"
#include "game/core/FunctionLibrary.h"
#include "game/world/FogController.h"

namespace game {

void WingTipTrail::Reflect(engine::TypeBuilder<WingTipTrail>& type) {
  type.Field("minGroundSpeed", &WingTipTrail::minGroundSpeed, 0.0f)
      .Field("maxGroundSpeed", &WingTipTrail::maxGroundSpeed, 0.0f)
      .Field("minAirSpeed", &WingTipTrail::minAirSpeed, 0.0f)
      .Field("maxAirSpeed", &WingTipTrail::maxAirSpeed, 0.0f);
}

float WingTipTrail::SpeedFraction(float speed, float min, float max) {
  // Equal bounds, as in the defaults, would divide by zero. With 5 and 15, a speed of 8 gives 3 /
  // 10 = 0.3.
  if (max == min) return 0.0f;
  return std::clamp((speed - min) / (max - min), 0.0f, 1.0f);
}

void WingTipTrail::Awake() {
  trailRenderer = GetSceneObject().GetComponent<engine::TrailRenderer>();
  if (engine::TrailRenderer* trail = trailRenderer.Get()) trailColor = trail->startColor;
  initialAlpha = trailColor.a;
}

void WingTipTrail::Start() {
  SetTransparency(0.0f);
  if (Bicycle* bicycle = Bicycle::Instance()) {
    resetSource = bicycle;
    resetToken = bicycle->onBikeReset.Subscribe([this] {
      if (engine::TrailRenderer* trail = trailRenderer.Get()) trail->Clear();
    });
  }
}

void WingTipTrail::OnDestroy() {
  // The handler captures this, so it must not outlive the component; resetSource remembers which
  // bicycle the token belongs to.
  if (Bicycle* bicycle = resetSource.Get()) bicycle->onBikeReset.Unsubscribe(resetToken);
}

void WingTipTrail::Update() {
  const Bicycle* bicycle = Bicycle::Instance();
  if (!bicycle) return;
  airFactorTarget = bicycle->PropulsionMode() == Enums::PropulsionMode::Propeller ? 1.0f : 0.0f;
  airFactor =
      FunctionLibrary::ClampedLinearMovement(airFactor, airFactorTarget, engine::Time::DeltaTime() * AIR_FACTOR_SPEED);
  const BicyclePhysics* physics = bicycle->Physics();
  const float speed = physics ? physics->ForwardSpeed() : 0.0f;
  groundTransparency = SpeedFraction(speed, minGroundSpeed, maxGroundSpeed);
  airTransparency = SpeedFraction(speed, minAirSpeed, maxAirSpeed);
  // A linear blend: ground 0.8, air 0.2 and a factor of 0.25 give 0.8 - 0.25 * 0.6 = 0.65.
  SetTransparency(groundTransparency + std::clamp(airFactor, 0.0f, 1.0f) * (airTransparency - groundTransparency));
}

void WingTipTrail::SetTransparency(float value) {
  transparency = initialAlpha * value;
  if (const FogController* fog = FogController::Instance()) {
    const float clear = 1.0f - fog->FogFactor();
    // Squaring hides the trail sooner than the fog thickens: a fog factor of 0.5 leaves a quarter
    // of the alpha.
    transparency *= clear * clear;
  }
  if (engine::TrailRenderer* trail = trailRenderer.Get())
    trail->startColor = engine::Color(trailColor.r, trailColor.g, trailColor.b, transparency);
}

}  // namespace game
