/*
 * Connects the fog's settings, as content, to the pass that draws with them. Reflection exposes
 * the settings by name, Create makes the pass, and SetupRenderPasses points it at this feature's
 * settings. The pass reads them when it executes, so a value changed in between still takes
 * effect.
 */
#include "game/effects/AtmosphericFogRenderFeature.h"

#include "engine/reflect/TypeBuilder.h"
#include "game/effects/AtmosphericFogPass.h"

namespace game {

void AtmosphericFogRenderFeature::Settings::Reflect(engine::TypeBuilder<Settings>& type) {
  // A default-built Settings supplies the default for each field, so the initialisers in the
  // header are the single place to change them. For example, fogHeightEnd gets 30 from there.
  const Settings defaults;
  type.Field("color", &Settings::color, defaults.color)
      .Field("sunColor", &Settings::sunColor, defaults.sunColor)
      .Field("fogDensity", &Settings::fogDensity, defaults.fogDensity)
      .Field("fogDensityPower", &Settings::fogDensityPower, defaults.fogDensityPower)
      .Field("skyAlpha", &Settings::skyAlpha, defaults.skyAlpha)
      .Field("useHeightFog", &Settings::useHeightFog, defaults.useHeightFog)
      .Field("fogHeightStart", &Settings::fogHeightStart, defaults.fogHeightStart)
      .Field("fogHeightEnd", &Settings::fogHeightEnd, defaults.fogHeightEnd)
      .Field("fogHeightPower", &Settings::fogHeightPower, defaults.fogHeightPower)
      .Field("extraFogHeightEnd", &Settings::extraFogHeightEnd, defaults.extraFogHeightEnd)
      .Field("extraFogHeightPower", &Settings::extraFogHeightPower, defaults.extraFogHeightPower)
      .Field("directionalIntesity", &Settings::directionalIntesity, defaults.directionalIntesity)
      .Field("directionalPower", &Settings::directionalPower, defaults.directionalPower);
}

std::unique_ptr<engine::RenderPass> AtmosphericFogRenderFeature::Create(engine::RenderSystem& renderer) {
  return std::make_unique<AtmosphericFogPass>(renderer);
}

void AtmosphericFogRenderFeature::SetupRenderPasses(engine::RenderPass& pass, const engine::RenderContext& context) {
  (void)context;
  // The cast is unchecked and relies on pass being one that Create made. The address is passed,
  // not a copy, so this feature must outlive the pass's use of it.
  static_cast<AtmosphericFogPass&>(pass).Setup(&settings);
}

void AtmosphericFogRenderFeature::Reflect(engine::TypeBuilder<AtmosphericFogRenderFeature>& type) {
  // The nested Settings goes in as one field, and its own Reflect lists the members.
  type.Base<engine::RenderFeature>().Field("settings", &AtmosphericFogRenderFeature::settings);
}

}  // namespace game
