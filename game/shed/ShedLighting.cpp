/*
 * Copies a set of authored colours, sky values and a shadow distance into the active render
 * settings once, at Start.
 */
#include "game/shed/ShedLighting.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderSettings.h"

namespace game {

void ShedLighting::Reflect(engine::TypeBuilder<ShedLighting>& type) {
  // The defaults given to the fields come from a fresh RenderSettings, not from the member
  // initialisers of ShedLighting, so a changed engine default reaches them without an edit here.
  const engine::RenderSettings defaults;
  type.Field("ambientSkyColor", &ShedLighting::ambientSkyColor, defaults.ambientSkyColor)
      .Field("ambientGroundColor", &ShedLighting::ambientGroundColor, defaults.ambientGroundColor)
      .Field("skyZenithColor", &ShedLighting::skyZenithColor, defaults.sky.zenithColor)
      .Field("skyHorizonColor", &ShedLighting::skyHorizonColor, defaults.sky.horizonColor)
      .Field("skyGroundColor", &ShedLighting::skyGroundColor, defaults.sky.groundColor)
      .Field("sunDiscSize", &ShedLighting::sunDiscSize, defaults.sky.discSize)
      .Field("sunDiscColor", &ShedLighting::sunDiscColor, defaults.sky.discColor)
      .Field("sunDiscGlow", &ShedLighting::sunDiscGlow, defaults.sky.discGlow)
      .Field("starDensity", &ShedLighting::starDensity, defaults.sky.starDensity)
      .Field("shadowDistance", &ShedLighting::shadowDistance, defaults.shadows.distance);
}

void ShedLighting::Start() {
  engine::RenderSettings& settings = engine::RenderSettings::Active();
  // Clears the whole set first, so a setting that is not assigned below does not carry over from
  // the previous scene. It has to stay ahead of the assignments, which it would otherwise wipe
  // out.
  settings = engine::RenderSettings();
  settings.ambientSkyColor = ambientSkyColor;
  settings.ambientGroundColor = ambientGroundColor;
  settings.sky.zenithColor = skyZenithColor;
  settings.sky.horizonColor = skyHorizonColor;
  settings.sky.groundColor = skyGroundColor;
  settings.sky.discSize = sunDiscSize;
  settings.sky.discColor = sunDiscColor;
  settings.sky.discGlow = sunDiscGlow;
  settings.sky.starDensity = starDensity;
  settings.shadows.distance = shadowDistance;
}

}  // namespace game
