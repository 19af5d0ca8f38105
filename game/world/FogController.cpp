/*
 * Turns the bicycle's altitude into a fog factor from 0 to 1 and writes the matching density to
 * the fog feature. Other components read the factor through Visibility, so it is updated even when
 * no fog feature is set.
 */
#include "game/world/FogController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/bicycle/Bicycle.h"
#include "game/effects/AtmosphericFogRenderFeature.h"

namespace game {

void FogController::Reflect(engine::TypeBuilder<FogController>& type) {
  type.Field("Fog", &FogController::Fog)
      .Field("minFogHeight", &FogController::minFogHeight, 0.0f)
      .Field("maxFogHeight", &FogController::maxFogHeight, 0.0f)
      .Field("minFogDensity", &FogController::minFogDensity, 0.0f)
      .Field("maxFogDensity", &FogController::maxFogDensity, 0.0f)
      .Field("FogChangePower", &FogController::FogChangePower, 1.0f);
}

void FogController::Awake() {
  registered = InitInstance(false);
  if (registered && !Fog)
    engine::Log::Warning("FogController: no atmospheric fog feature is set; only the fading follows the height");
}

float FogController::Visibility() const { return std::pow(1.0f - fogFactor, FogChangePower); }

void FogController::Update() {
  if (!registered) return;
  const Bicycle* bicycle = Bicycle::Instance();
  if (!bicycle) {
    if (!warnedNoBicycle) engine::Log::Warning("FogController: no Bicycle in the scene; the fog stays as it is");
    warnedNoBicycle = true;
    return;
  }
  float factor = 0.0f;
  // Equal heights would divide by zero, so the factor then stays 0. With heights 10 and 110, an
  // altitude of 60 gives 0.5.
  if (maxFogHeight != minFogHeight)
    factor = std::clamp((bicycle->GetAltitude() - minFogHeight) / (maxFogHeight - minFogHeight), 0.0f, 1.0f);
  fogFactor = factor;
  if (AtmosphericFogRenderFeature* fog = Fog.Get()) {
    const float shaped = std::clamp(std::pow(factor, FogChangePower), 0.0f, 1.0f);
    fog->settings.fogDensity = minFogDensity + shaped * (maxFogDensity - minFogDensity);
  }
}

}  // namespace game
